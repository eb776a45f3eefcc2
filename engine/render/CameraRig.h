#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Camera;

// The lens a rig gives its camera.
struct CameraLens {
  // Half the visible height in world units.
  float orthographicSize = 5.0f;
};

// A follow camera: each frame, after every Update and routine (PostUpdate), it puts its
// camera at the rig's pose (optionally following a target), adds the shake of a
// CameraNoise on the same object, and sets the lens. While disabled it leaves the camera
// alone, so other code may move it; enabling it again puts the camera back at once.
class CameraRig : public Component {
 public:
  CameraLens lens;
  // Moves the rig to the target's position plus followOffset; empty: the rig stays where
  // its transform is.
  Ref<GameObject> follow;
  Vector2 followOffset;
  // Seconds to close about 63 % of the gap to the target; 0 follows exactly.
  float followDamping = 0.0f;
  // The camera it drives; empty: the main camera.
  Ref<Camera> camera;

  Camera* TargetCamera() const;
  // Places the camera now.
  void PlaceCamera();

 protected:
  void OnEnable() override { snap_ = true; }
  void PostUpdate() override { PlaceCamera(); }

 private:
  bool snap_ = true;
};
