#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

class Collider2D;

// Queries and settings of the 2D physics world. Queries see every Transform as it is at the
// moment of the call.
class Physics2D {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Whether ray casts and point queries report triggers (off: triggers are passed through).
  static bool& queriesHitTriggers;

  // The closest collider on the masked layers that the ray enters within the distance
  // (world units). A ray that starts inside a collider does not hit that collider; a zero
  // direction or a negative distance hits nothing.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              LayerMask layerMask = kDefaultRaycastLayers);
  // Every collider the ray enters, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              LayerMask layerMask = kDefaultRaycastLayers);
  // A collider on the masked layers that contains the point, or null.
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = kDefaultRaycastLayers);
  // Every collider on the masked layers that reaches within the radius of the point.
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   LayerMask layerMask = kDefaultRaycastLayers);

  // Makes the two colliders pass through each other (or collide again).
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
  // Changes one entry of the layer collision matrix for the rest of the run.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The layers that the layer collides with, bit n for layer n.
  static std::uint32_t GetLayerCollisionMask(int layer);

  // World units a second squared; (0, -9.81) unless changed.
  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  // Steps the physics world once by the seconds outside the frame loop (tools and benchmarks).
  static void Simulate(float seconds);
};
