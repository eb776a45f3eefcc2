#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// A background that moves with the main camera: every frame it is moved by the camera's whole
// displacement since the frame before, so it stays still on screen while the camera shakes.
class ParalaxBackground : public Component {
 public:
  Ref<GameObject> camerTrm;  // the main camera's node, taken before the first frame
  Vector3 lastCamerapos;

  int ExecutionOrder() const override { return kAfterCameraRig; }

 protected:
  void OnStart() override;
  // After the camera rig has placed the camera for this frame (its shake included), so the
  // background keeps its place on screen in the same frame rather than a frame late.
  void PostUpdate() override;

 private:
  static constexpr int kAfterCameraRig = 100;
};
