#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"

class CameraRig;

// The short direct jitter of the main camera that every shot and ricochet gives. Each call
// runs on its own, side by side with any jitter still going, and takes back its own offset
// frame by frame.
struct CameraShake {
  // The per-frame function runner's name of every jitter.
  static constexpr const char* kRunnerName = "CAMERA_SHAKE";

  // For `timer` seconds of real time the camera trembles by `intensity` world units: each frame
  // the previous frame's offset is taken back and a new one in a random direction is added.
  // The last offset stays until the rig places the camera again.
  static void StatickShakeCamera(float intensity, float timer);
  // A routine for a component to start: the rig stops placing the camera for `timer` seconds,
  // then takes it back.
  static Routine HoldRig(Ref<CameraRig> rig, float timer);
};
