/*
 * Moves the rig to its target, then gives the camera the rig's pose plus any shake. The shake goes
 * into a copy of the pose, so it never feeds into the next frame's follow.
 */
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"

Camera* CameraRig::TargetCamera() const {
  if (Camera* c = camera.Get()) return c;
  return Camera::main();
}

void CameraRig::PlaceCamera() {
  Transform* own = transform();
  if (GameObject* target = follow.Get()) {
    const Vector3 goal3 = target->transform()->position();
    const Vector3 here = own->position();
    Vector2 goal{goal3.x + followOffset.x, goal3.y + followOffset.y};
    if (followDamping > 0.0f && !snap_) {
      // Exponential easing makes the result independent of how time is cut into frames. With a
      // damping of 0.5 s, 0.5 s closes 1 - 1/e, about 63 %, of the gap.
      const float k = 1.0f - std::exp(-Time::deltaTime / followDamping);
      goal = Vector2::Lerp({here.x, here.y}, goal, k);
    }
    own->SetPosition({goal.x, goal.y, here.z});
  }
  // Cleared even without a target, so one assigned later is approached with damping.
  snap_ = false;
  Camera* cam = TargetCamera();
  if (cam == nullptr || cam->gameObject() == gameObject()) {
    if (cam != nullptr) cam->orthographicSize = lens.orthographicSize;
    return;  // a camera on the rig's own object is already where the rig is
  }
  Vector3 pose = own->position();
  float roll = own->rotation();
  if (const CameraNoise* noise = GetComponent<CameraNoise>(); noise != nullptr && noise->enabled()) {
    const Vector2 offset = noise->PositionOffset();
    pose.x += offset.x;
    pose.y += offset.y;
    roll += noise->RotationOffset();
  }
  Transform* camTransform = cam->transform();
  // The camera keeps its own z.
  camTransform->SetPosition({pose.x, pose.y, camTransform->position().z});
  camTransform->SetRotation(roll);
  cam->orthographicSize = lens.orthographicSize;
}
