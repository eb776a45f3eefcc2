#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class Text;

// One generated button of the debug menu: its button and its label.
class DebugButton : public Component {
 public:
  Ref<::Button> Button;
  Ref<::Text> Text;

  // The click does only the action (every earlier listener is removed); the label is the name.
  void Show(std::function<void()> action, const std::string& name);
};
