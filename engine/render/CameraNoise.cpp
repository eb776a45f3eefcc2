/*
 * Turns game time into shake: Update advances a phase, and the offset methods sample the same
 * waves at different starting points, so x, y and roll do not move in step.
 */
#include "engine/render/CameraNoise.h"

#include <cmath>

#include "engine/core/Time.h"

namespace {
// Three detuned sine waves per channel; peaks stay within ±1.
float Wave(double t, double offset) {
  constexpr double kTau = 6.283185307179586;
  // The weights add up to 1, which bounds the sum.
  const double v = 0.5 * std::sin(kTau * (1.00 * t + offset)) + 0.3 * std::sin(kTau * (2.37 * t + offset * 1.7)) +
                   0.2 * std::sin(kTau * (5.13 * t + offset * 2.9));
  return static_cast<float>(v);
}
}  // namespace

// Accumulated step by step, so a new gain changes only the speed from here on.
void CameraNoise::Update() { phase_ += static_cast<double>(Time::deltaTime) * frequency * frequencyGain; }

Vector2 CameraNoise::PositionOffset() const {
  if (amplitudeGain == 0.0f) return {};
  return {Wave(phase_, 0.13) * positionAmplitude.x * amplitudeGain,
          Wave(phase_, 0.71) * positionAmplitude.y * amplitudeGain};
}

float CameraNoise::RotationOffset() const {
  if (amplitudeGain == 0.0f) return 0.0f;
  return Wave(phase_, 0.37) * rotationAmplitude * amplitudeGain;
}
