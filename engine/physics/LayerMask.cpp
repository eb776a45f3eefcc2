/*
 * Looks up layer names and numbers in PhysicsLayers and combines them into masks.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsLayers.h"

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Index(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Name(layer); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t bits = 0;
  for (std::string_view n : names) {
    const int layer = PhysicsLayers::Index(n);
    // Layers 0 and 3 give 1 | 8 = 9; -1 must not reach the shift.
    if (layer >= 0) bits |= 1u << layer;
  }
  return LayerMask(bits);
}
