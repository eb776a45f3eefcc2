#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Text;

// One line of the item details' stats: the stat's name and its value.
class StatUIView : public Component {
 public:
  Ref<Text> _statTxt;
  Ref<Text> _dataTxt;

  void Show(const std::string& stat, const std::string& data);
};
