/*
 * Updates a text and its icon through references that may be unset, in which case that part is
 * skipped.
 */
#include "game/ui/ImageText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ImageText::Show(const std::string& text, std::shared_ptr<Sprite> sprite) {
  // A null sprite leaves the previous icon in place; hiding it takes SetActiveImage.
  if (Image* image = _image.Get(); image != nullptr && sprite) image->SetSprite(std::move(sprite));
  SetText(text);
}

void ImageText::SetText(const std::string& txt) {
  if (Text* t = _txt.Get()) t->SetText(txt);
}

void ImageText::SetTextColor(Color color) {
  if (Text* t = _txt.Get()) t->SetColor(color);
}

void ImageText::SetActiveImage(bool active) {
  if (Image* image = _image.Get()) image->gameObject()->SetActive(active);
}
