#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

// Camera shake for a CameraRig on the same object: smooth pseudo-random motion scaled by
// two gains. Gains of 0 leave the camera still. Deterministic (it draws nothing from the
// game's random generator), so a seeded run replays the same shake.
class CameraNoise : public Component {
 public:
  // How strong the shake is: multiplies the profile amplitudes.
  float amplitudeGain = 0.0f;
  // How fast it shakes: multiplies the profile frequency. Changing it never jumps the phase.
  float frequencyGain = 0.0f;

  // The profile at gains of 1: the largest offset in world units on each axis, the largest
  // roll in degrees, and the base frequency in hertz.
  Vector2 positionAmplitude = {0.1f, 0.1f};
  float rotationAmplitude = 0.5f;
  float frequency = 1.0f;

  // The offsets for this frame (applied by the rig).
  Vector2 PositionOffset() const;
  float RotationOffset() const;
  // Noise time in profile periods; advances by game time × frequency × frequencyGain.
  double phase() const { return phase_; }
  void SetPhase(double phase) { phase_ = phase; }

 protected:
  void Update() override;

 private:
  double phase_ = 0.0;
};
