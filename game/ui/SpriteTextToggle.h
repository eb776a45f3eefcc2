#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Image;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;

// An on/off toggle with an icon and a caption; each part may be absent.
class SpriteTextToggle : public Component {
 public:
  Ref<Toggle> _toggle;
  Ref<Image> _image;
  Ref<Text> _txt;

  void SetGroup(ToggleGroup* toggleGroup);
  // act receives the toggle's new state on every change.
  void Show(const std::string& text, std::shared_ptr<Sprite> sprite, std::function<void(bool)> act);
  void SetText(const std::string& text);
};
