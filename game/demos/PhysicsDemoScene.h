#pragma once

#include <vector>

#include "engine/math/Vector2.h"

class GameObject;

// The "PhysicsDemo" scene: twenty jointed stick figures dropped on the ground, a scanner
// that ray-casts at them and nudges what it hits, and a click that tears off the limb
// under the pointer (its hinge is disabled and the limb pushed away).
class PhysicsDemoScene {
 public:
  static constexpr const char* kName = "PhysicsDemo";
  static constexpr int kFigureCount = 20;

  static void Build();

  // A ten-part ragdoll (torso, head, two-segment arms and legs: boxes, capsules and a
  // circle joined by limited hinges) about 1 unit tall, feet at the given point, tilted by
  // the angle, every part on the "Ragdoll" layer. With sprites, each part is drawn as a
  // stick-figure shape.
  static GameObject* BuildFigure(Vector2 feet, float tiltDegrees, bool withSprites);
  // A static floor whose top is at the height, on the "Ground" layer.
  static GameObject* BuildGround(float top, float width, bool withSprites);
};
