#pragma once

#include <cstdint>

// A short hash of every body's place in the physics world: position, angle and velocity,
// bit for bit, in the world's own order. 0 when no world runs.
std::uint32_t PhysicsDigest();
