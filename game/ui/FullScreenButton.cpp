/*
 * Makes a square button with a centred icon that toggles full screen when pressed, or returns null
 * where the platform does not offer it, so callers must check the result.
 */
#include "game/ui/FullScreenButton.h"

#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"

Button* FullScreenButton::Create(const std::string& name, RectTransform& parent, float side) {
  if (!Screen::fullScreenOffered()) return nullptr;
  const UiTheme& theme = UiTheme::Current();
  Button* button = Ui::CreateButton(name, &parent, "");
  // Only the size is set; the position is left to the caller.
  button->GetComponent<RectTransform>()->SetSizeDelta({side, side});
  // The icon takes 60% of the side, 57.6 for a 96 button.
  const float icon = side * 0.6f;
  Image* picture = Ui::CreateImage("Icon", button->GetComponent<RectTransform>(), theme.text);
  picture->SetSprite(Sprite::Load("Art/Menu/FullScreen.svg", {icon, icon}, 1.0f));
  picture->SetRaycastTarget(false);
  picture->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {icon, icon});
  button->onClick.AddListener([] { WindowLoop::ToggleFullScreen(); });
  return button;
}
