#pragma once

#include "engine/scene/Component.h"

// Overrides the size a layout group gives an element; negative values mean "no
// preference". ignoreLayout takes the element out of its parent's layout. Changing the
// fields on a built element needs UiSystem::MarkLayoutDirty.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  bool ignoreLayout = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
