#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The short check of the world that a replay carries every second of game time: named
// parts, each a small number (a hash or a count). The engine's own parts come first (the
// game time and the bodies' places); the game adds its own (hit points, coins, stage).
class WorldDigest {
 public:
  using Part = std::function<std::uint32_t()>;
  // Adds a part from now on; a name already there is replaced.
  static void AddPart(const std::string& name, Part part);
  // Back to the engine's own parts.
  static void Reset();
  static std::vector<std::string> PartNames();
  // Every part's value now, in the order of PartNames.
  static std::vector<std::uint32_t> Take();
};
