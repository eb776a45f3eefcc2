#include "game/showcase/Muscle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"

float Muscle::Turn(float restRotation, float rotation, float force, float frameSeconds) {
  float d = restRotation - rotation;
  d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  const float k = std::clamp(force * frameSeconds, 0.0f, 1.0f);
  return rotation + k * d;
}

void Muscle::ActivateMuscle() {
  RigidBody2D* part = bone.Get();
  GameObject* animated = boneAnimated.Get();
  if (part == nullptr || animated == nullptr) return;
  const float a = animated->transform()->rotation();
  restRotation = a - std::floor(a / 360.0f) * 360.0f;
  if (restRotation >= 360.0f) restRotation = 0.0f;  // a tiny negative angle rounds up to 360
  part->MoveRotation(Turn(restRotation, part->rotation(), force, Time::deltaTime));
}
