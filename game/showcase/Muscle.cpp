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
  const float r = part->rotation();
  const float k = std::clamp(force * Time::deltaTime, 0.0f, 1.0f);
  const float next = Turn(restRotation, r, force, Time::deltaTime);
  // A dynamic part keeps the share 1 - k of its own spin and takes the share k of the spin
  // that carries it to `next` over this step: hinged neighbours share the move (a move taken
  // back after the step would leave hinged parts where they were), k = 1 lands it on the
  // target as a free body, and k = 0 leaves it swinging freely.
  if (part->bodyType() == BodyType2D::Dynamic && part->simulated() && Time::deltaTime > 0.0f) {
    const float spin = k > 0.0f ? (next - r) / (k * Time::deltaTime) : 0.0f;
    part->SetAngularVelocity((1.0f - k) * part->angularVelocity() + k * spin);
  } else {
    part->MoveRotation(next);
  }
}
