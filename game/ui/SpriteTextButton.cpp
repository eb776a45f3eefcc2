/*
 * Fills a button's icon, caption and press handler, skipping a part that is not set. The overload
 * with a sprite sets the icon, then hands the rest to the other one, which leaves the icon as it
 * is.
 */
#include "game/ui/SpriteTextButton.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SpriteTextButton::Show(const std::string& text, std::shared_ptr<Sprite> sprite, std::function<void()> act) {
  if (Image* image = _image.Get()) image->SetSprite(std::move(sprite));
  Show(text, std::move(act));
}

void SpriteTextButton::Show(const std::string& text, std::function<void()> act) {
  if (Button* b = _btn.Get(); b != nullptr && act) b->onClick.AddListener(std::move(act), this);
  SetText(text);
}

void SpriteTextButton::SetText(const std::string& txt) {
  if (Text* t = _txt.Get()) t->SetText(txt);
}

void SpriteTextButton::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (Image* image = _image.Get()) image->SetSprite(std::move(sprite));
}
