#pragma once

#include "engine/scene/Component.h"

// Resizes its element to the preferred size of its content: the layout group on the same
// element, or else its graphic (a text's lines). Runs in the layout pass before the group.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
};
