#pragma once

#include "engine/scene/Component.h"

// Resizes its element to the preferred size of its content: the layout group on the same
// element, or else its graphic (a text's lines). Runs in the layout pass before the group.
// Changing the fields on a built element needs UiSystem::MarkLayoutDirty.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
