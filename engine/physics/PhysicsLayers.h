#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The physics layer table in force: a name for each of the 32 layers and the symmetric
// layer collision matrix. It comes from the data file Physics/Layers.json, read on first
// use; a missing or damaged file is reported and leaves every pair colliding.
//
// File format: "layers" maps layer numbers ("0".."31") to names; "collidesOnlyWith" maps a
// layer name to the layer names it may touch. A pair collides when neither side restricts
// it: a layer absent from "collidesOnlyWith" collides with everything.
class PhysicsLayers {
 public:
  static constexpr int kLayerCount = 32;

  // Reads the data file once per process (later calls do nothing).
  static void EnsureLoaded();
  // Replaces the table with the file's; on a problem reports it (file, field, what was
  // wrong), keeps the parts that were sound and returns false.
  static bool LoadFromFile(const std::string& path);
  static bool LoadFromText(std::string_view json, std::string_view sourceName);
  // Undoes run-time changes of the matrix (tests and engine resets).
  static void RestoreLoaded();
  // Back to a new process: the default table, and the file read again on next use.
  static void ResetState();

  // Empty for unnamed layers and numbers outside 0..31.
  static const std::string& Name(int layer);
  // -1 when no layer has the name.
  static int Index(std::string_view name);
  static bool Collides(int a, int b);
  static void SetCollides(int a, int b, bool collide);
  // Bit b set when layer collides with layer b; 0 for numbers outside 0..31.
  static std::uint32_t CollisionMask(int layer);

  static std::string DefaultPath();
};
