#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class Image;
class Sprite;
class Text;

// A button with an icon and a caption; each part may be absent.
class SpriteTextButton : public Component {
 public:
  Ref<Button> _btn;
  Ref<Image> _image;
  Ref<Text> _txt;

  void Show(const std::string& text, std::shared_ptr<Sprite> sprite, std::function<void()> act);
  void Show(const std::string& text, std::function<void()> act);
  void SetText(const std::string& txt);
  void SetSprite(std::shared_ptr<Sprite> sprite);
};
