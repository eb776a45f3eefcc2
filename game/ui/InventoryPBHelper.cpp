/*
 * Shows a count on a badge and clears it on a press or by a direct call.
 */
#include "game/ui/InventoryPBHelper.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void InventoryPBHelper::OnCreate() {
  // The Button must already be on the object when this runs; otherwise no listener is added and
  // presses do nothing.
  if (auto* button = gameObject()->GetComponent<Button>()) button->onClick.AddListener([this] { Clear(); }, this);
}

void InventoryPBHelper::Show(int count) {
  if (GameObject* mark = Mark.Get()) mark->SetActive(count > 0);
  if (::Text* text = Text.Get()) text->SetText(std::to_string(count));
}

void InventoryPBHelper::Clear() {
  if (GameObject* mark = Mark.Get()) mark->SetActive(false);
  if (::Text* text = Text.Get()) text->SetText("");
  OnClear.Invoke();
}
