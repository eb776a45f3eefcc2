/*
 * Fills a toggle's icon, caption and change handler, skipping a part that is not set, and can put
 * the toggle in a group.
 */
#include "game/ui/SpriteTextToggle.h"

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void SpriteTextToggle::SetGroup(ToggleGroup* toggleGroup) {
  if (Toggle* t = _toggle.Get()) t->SetGroup(toggleGroup);
}

void SpriteTextToggle::Show(const std::string& text, std::shared_ptr<Sprite> sprite, std::function<void(bool)> act) {
  if (Image* image = _image.Get()) image->SetSprite(std::move(sprite));
  // An empty act adds no listener; the caption is set all the same.
  if (Toggle* t = _toggle.Get(); t != nullptr && act) t->onValueChanged.AddListener(std::move(act), this);
  SetText(text);
}

void SpriteTextToggle::SetText(const std::string& text) {
  if (Text* t = _txt.Get()) t->SetText(text);
}
