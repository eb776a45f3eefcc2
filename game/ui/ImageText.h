#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Text;

// One feature line of the item details: a text with an optional icon before it.
class ImageText : public Component {
 public:
  Ref<Image> _image;
  Ref<Text> _txt;

  // Sets the icon when one is given and the text when there is a label.
  void Show(const std::string& text, std::shared_ptr<Sprite> sprite);
  void SetText(const std::string& txt);
  void SetTextColor(Color color);
  void SetActiveImage(bool active);
};
