#pragma once

#include "engine/scene/Ref.h"

class CameraRig;

// The few camera operations the foundation needs, kept in one place.
struct GameCameraLink {
  // The main camera's width / height; the window's when there is no camera.
  static double MainCameraAspect();
  static void SetLensSize(const Ref<CameraRig>& rig, float size);
  static float LastLensSize() { return lastLensSize_; }
  static void ResetState() { lastLensSize_ = 0.0f; }

 private:
  static inline float lastLensSize_ = 0.0f;
};
