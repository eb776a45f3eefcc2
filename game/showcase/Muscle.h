#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class RigidBody2D;

// One part of an active ragdoll and the animated bone it follows: each physics step turns
// the part a `force`-paced share of the way toward the bone's angle, the short way round.
struct Muscle {
  Ref<RigidBody2D> bone;         // the part's body
  Ref<GameObject> boneAnimated;  // the invisible animated reference bone
  float restRotation = 0.0f;     // degrees in [0, 360): the bone's angle at the last step
  float force = 0.0f;            // share of the remaining angle corrected per second

  // One correction step (a physics-aware rotation move of the part); call it once per
  // physics step. A muscle without its part or bone does nothing.
  void ActivateMuscle();

  // The rotation (degrees) a part at `rotation` moves to toward `restRotation` in a step of
  // `frameSeconds` with strength `force`: never more than the remaining angle, never the
  // long way round.
  static float Turn(float restRotation, float rotation, float force, float frameSeconds);
};
