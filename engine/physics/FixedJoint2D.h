#pragma once

#include "engine/physics/Joint2D.h"

// Holds this body rigidly in the pose it has relative to the connected body when the
// joint is built (enabled, or connected to another body).
class FixedJoint2D : public Joint2D {
 public:
  FixedJoint2D() = default;

 protected:
  b2Joint* Create(RigidBody2D& own, RigidBody2D* connected) override;
};
