/*
 * Binds one action and one caption to a button, skipping whichever of the two references is empty.
 */
#include "game/debug/DebugButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void DebugButton::Show(std::function<void()> action, const std::string& name) {
  if (::Button* button = Button.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action), this);
  }
  if (::Text* text = Text.Get()) text->SetText(name);
}
