/*
 * Carries its node along by the difference between the camera's present and last stored position,
 * so the starting offset stays; without a camera, PostUpdate leaves the node alone.
 */
#include "game/battle/ParalaxBackground.h"

#include "engine/render/Camera.h"

void ParalaxBackground::OnStart() {
  if (Camera* camera = Camera::main()) {
    camerTrm = camera->gameObject();
    lastCamerapos = camera->transform()->position();
  }
}

void ParalaxBackground::PostUpdate() {
  GameObject* camera = camerTrm.Get();
  if (camera == nullptr) return;
  const Vector3 now = camera->transform()->position();
  const Vector3 moved = now - lastCamerapos;
  transform()->SetPosition(transform()->position() + moved);
  lastCamerapos = now;
}
