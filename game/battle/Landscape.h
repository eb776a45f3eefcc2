#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class GameObject;

// The landscape behind the game's scenes, in the battle's palette: a banded sky rising from the
// horizon, a far and a near row of hills standing on the ground line, and the ground with its
// lighter edge. Drawn only: a scene adds its own colliders and parallax to the parts.
namespace Landscape {
inline constexpr Color kSkyTop = Color::FromHex(0x18202e);  // the top band and the cameras' clear colour
inline constexpr Color kSkyHorizon = Color::FromHex(0x33415a);
inline constexpr Color kHillsFar = Color::FromHex(0x26324a);
inline constexpr Color kHillsNear = Color::FromHex(0x2e3b55);
inline constexpr Color kGround = Color::FromHex(0x2a2622);
inline constexpr Color kGroundEdge = Color::FromHex(0x3a342d);

struct Hill {
  float x = 0.0f;  // centre, on the ground line
  float halfWidth = 1.0f;
  float halfHeight = 0.5f;
};

struct Layout {
  int bands = 10;
  float bandBase = 0.2f;  // the lowest band's centre above the ground line
  float bandStep = 0.42f;
  Vector2 bandSize{12.0f, 0.44f};
  std::vector<Hill> far;
  std::vector<Hill> near;
  Vector2 groundSize{14.0f, 3.0f};  // its top is the ground line
  bool ground = true;               // false: the scene draws a ground of its own
};

struct Parts {
  GameObject* sky = nullptr;     // "Sky" with its "Band"s
  GameObject* hills = nullptr;   // "Hills" with the "Far" and "Near" ones
  GameObject* ground = nullptr;  // "Ground" with its "Edge"; null when the layout has none
};

// The battle's hills (the loading screen shows the same ground).
Layout Battle();

// Builds the parts under `parent` (the scene's root when null), the ground line at groundTop.
Parts Build(float groundTop, const Layout& layout, GameObject* parent = nullptr);
}  // namespace Landscape
