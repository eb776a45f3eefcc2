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

 protected:
  void OnStart() override;
  void Update() override;
};
