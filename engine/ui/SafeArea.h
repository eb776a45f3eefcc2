#pragma once

#include "engine/scene/Component.h"

// Keeps its element on the device's safe area (clear of notches and rounded corners): its
// anchors follow the safe area as fractions of the screen, with no offsets. Put it on a
// full-screen element directly under a root canvas and build the screen inside it.
class SafeArea : public Component {
 public:
  // Engine-internal: applied in every layout pass.
  void Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
