/*
 * Measures the main camera's shape and applies a lens size to a camera rig.
 */
#include "game/foundation/GameCameraLink.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"

double GameCameraLink::MainCameraAspect() {
  // Width / height in double precision: the lens table compares against 1.4 and 1.78 exactly.
  if (const Camera* camera = Camera::main(); camera != nullptr && camera->pixelHeight() > 0) {
    return static_cast<double>(camera->pixelWidth()) / static_cast<double>(camera->pixelHeight());
  }
  // Without a usable camera or window height the shape is taken as 16:9, which also avoids
  // dividing by zero.
  return Screen::height() > 0 ? static_cast<double>(Screen::width()) / static_cast<double>(Screen::height())
                              : 16.0 / 9.0;
}

void GameCameraLink::SetLensSize(const Ref<CameraRig>& rig, float size) {
  // Recorded before the rig is checked, so LastLensSize gives the size asked for even when the rig
  // is gone.
  lastLensSize_ = size;
  if (CameraRig* r = rig.Get()) r->lens.orthographicSize = size;
}
