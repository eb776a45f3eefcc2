#pragma once

#include "engine/io/DataReader.h"
#include "engine/math/Vector2.h"

// Where the markers of a stage (the battle's and the menu showcase's) may stand: the camera
// frames about x -4..4 around the middle and the walkers come from a little past the right
// edge. A walker stops on reaching its target within EnemyController::kReach (0.5) in both
// directions, so the points walkers start from and walk to stand in a band this close to the
// ground's top: any two of them are then within reach of each other's height.
struct StageBounds {
  static constexpr Vector2 kMin{-10.0f, -3.0f};
  static constexpr Vector2 kMax{10.0f, 3.0f};
  static constexpr float kWalkBand = 0.2f;  // world units above and below the ground's top

  // The ground's top, within the box.
  static float GroundTop(DataReader& data, float fallback) {
    return data.FloatIn("groundTop", fallback, kMin.y, kMax.y);
  }
  // A marker anywhere in the box.
  static Vector2 Point(DataReader& data, const char* field, Vector2 fallback) {
    return data.Vec2In(field, fallback, kMin, kMax);
  }
  // A point walkers start from or walk to: in the box, on the ground's band. The fallback
  // gives its x; it stands on the ground's top.
  static Vector2 WalkPoint(DataReader& data, const char* field, float fallbackX, float groundTop) {
    return data.Vec2In(field, {fallbackX, groundTop}, {kMin.x, groundTop - kWalkBand}, {kMax.x, groundTop + kWalkBand});
  }
};
