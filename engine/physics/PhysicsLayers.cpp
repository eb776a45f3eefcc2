/*
 * Holds the layer table in two copies: the one in force, which SetCollides edits, and the one last
 * loaded, which RestoreLoaded copies back. Loading builds a fresh table, reports each bad entry
 * and skips it, then stores the result in both copies at once. Collision masks are made symmetric
 * on load and kept so by SetCollides, so a pair can be asked about in either order. Most look-ups
 * load the file on first use, but Collides does not.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/resources/Resources.h"

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsLayers::kLayerCount; }

constexpr std::array<std::uint32_t, PhysicsLayers::kLayerCount> EveryLayer() {
  std::array<std::uint32_t, PhysicsLayers::kLayerCount> masks{};
  masks.fill(0xFFFFFFFFu);
  return masks;
}

// Layer names and collision masks; the first value is the table with no data: layer 0
// "Default", and every layer colliding with every other.
struct Table {
  std::array<std::string, PhysicsLayers::kLayerCount> names{"Default"};
  std::array<std::uint32_t, PhysicsLayers::kLayerCount> masks = EveryLayer();
};

struct LayerState {
  bool loaded = false;
  Table current;   // what the world uses now
  Table fromData;  // as the data file gave it
};
ServiceState<LayerState> state("PhysicsLayers");
}  // namespace

std::string PhysicsLayers::DefaultPath() { return Resources::AssetPath("Physics/Layers.json"); }

void PhysicsLayers::EnsureLoaded() {
  if (state->loaded) return;
  // LoadFromFile sets the flag as well, also when reading fails, so a missing file is reported
  // once and not on each look-up.
  state->loaded = true;
  LoadFromFile(DefaultPath());
}

bool PhysicsLayers::LoadFromFile(const std::string& path) {
  state->loaded = true;
  std::string text;
  std::string error;
  if (!DataReader::ReadText(path, text, error)) {
    Console::Warning(fmt::format("Physics layers: cannot read {}; every layer collides with every other", path));
    state->fromData = state->current = Table{};
    return false;
  }
  return LoadFromText(text, path);
}

bool PhysicsLayers::LoadFromText(std::string_view json, std::string_view sourceName) {
  state->loaded = true;
  Table table;
  bool sound = true;
  // Each problem goes through here. It clears the return value but does not stop the load, so the
  // entries around a bad one still count.
  auto report = [&](const std::string& field, const std::string& what) {
    Console::Warning(fmt::format("Physics layers: {}: field \"{}\": {}", sourceName, field, what));
    sound = false;
  };
  nlohmann::json root;
  std::string error;
  if (!DataReader::Parse(std::string(json), std::string(sourceName), root, error) || !root.is_object()) {
    Console::Warning(
        fmt::format("Physics layers: {} is not a JSON object; every layer collides with every other", sourceName));
    state->fromData = state->current = table;
    return false;
  }

  if (auto it = root.find("layers"); it != root.end()) {
    if (!it->is_object()) {
      report("layers", "expected an object of layer number to name");
    } else {
      for (const auto& [key, value] : it->items()) {
        char* end = nullptr;
        const long index = std::strtol(key.c_str(), &end, 10);
        // The whole key must be a number: "7a" stops strtol at the "a" and is refused, as are "-1"
        // and "32". The empty key needs its own test, since strtol gives 0 for it with nothing
        // left over.
        if (key.empty() || *end != '\0' || index < 0 || index >= kLayerCount) {
          report("layers." + key, "layer numbers run from 0 to 31");
          continue;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
          report("layers." + key, "expected a non-empty name");
          continue;
        }
        const std::string name = value.get<std::string>();
        bool taken = false;
        for (int i = 0; i < kLayerCount; ++i) {
          // Names have to be unique because look-ups by name return the first match. The built-in
          // "Default" of layer 0 counts as taken too, unless the file has already renamed that
          // layer.
          if (i != index && table.names[static_cast<std::size_t>(i)] == name) taken = true;
        }
        if (taken) {
          report("layers." + key, "the name \"" + name + "\" is used by another layer");
          continue;
        }
        table.names[static_cast<std::size_t>(index)] = name;
      }
    }
  } else {
    report("layers", "missing");
  }

  auto indexIn = [&](const std::string& name) {
    for (int i = 0; i < kLayerCount; ++i) {
      if (table.names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
  };
  if (auto it = root.find("collidesOnlyWith"); it != root.end()) {
    if (!it->is_object()) {
      report("collidesOnlyWith", "expected an object of layer name to a list of layer names");
    } else {
      // Each restricted layer keeps only the listed partners; the matrix stays symmetric.
      std::array<std::uint32_t, kLayerCount> allowed;
      // All bits set means unrestricted, which is what a layer keeps when "collidesOnlyWith" does
      // not mention it.
      allowed.fill(0xFFFFFFFFu);
      for (const auto& [key, value] : it->items()) {
        const int layer = indexIn(key);
        if (layer < 0) {
          report("collidesOnlyWith." + key, "no layer has this name");
          continue;
        }
        if (!value.is_array()) {
          report("collidesOnlyWith." + key, "expected a list of layer names");
          continue;
        }
        std::uint32_t mask = 0;
        for (const auto& entry : value) {
          const int other = entry.is_string() ? indexIn(entry.get<std::string>()) : -1;
          if (other < 0) {
            report("collidesOnlyWith." + key, "unknown layer " + entry.dump());
            continue;
          }
          mask |= 1u << other;
        }
        // An empty list gives mask 0, so that layer collides with nothing. A layer that does not
        // list itself does not collide with its own kind.
        allowed[static_cast<std::size_t>(layer)] = mask;
      }
      for (int a = 0; a < kLayerCount; ++a) {
        std::uint32_t mask = 0;
        for (int b = 0; b < kLayerCount; ++b) {
          const bool ab = (allowed[static_cast<std::size_t>(a)] >> b) & 1u;
          const bool ba = (allowed[static_cast<std::size_t>(b)] >> a) & 1u;
          // Both sides must allow the pair. If layer 8 lists only 9 and layer 9 lists nothing, 8
          // and 9 collide, while 8 and 0 do not: bit 0 is missing from allowed[8], so bit 8 is
          // left out of layer 0's mask as well.
          if (ab && ba) mask |= 1u << b;
        }
        table.masks[static_cast<std::size_t>(a)] = mask;
      }
    }
  }
  state->fromData = state->current = table;
  return sound;
}

void PhysicsLayers::RestoreLoaded() { state->current = state->fromData; }

void PhysicsLayers::ResetState() { state.Reset(); }

const std::string& PhysicsLayers::Name(int layer) {
  EnsureLoaded();
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string empty;
  return ValidLayer(layer) ? state->current.names[static_cast<std::size_t>(layer)] : empty;
}

int PhysicsLayers::Index(std::string_view name) {
  EnsureLoaded();
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (state->current.names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

bool PhysicsLayers::Collides(int a, int b) {
  // The cast turns a negative number into a huge one, so one comparison covers both ends of the
  // range. The table must be loaded already: the PhysicsSystem constructor sees to that before the
  // contact filter comes here.
  return static_cast<unsigned>(a) < kLayerCount && static_cast<unsigned>(b) < kLayerCount &&
         ((state->current.masks[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

void PhysicsLayers::SetCollides(int a, int b, bool collide) {
  EnsureLoaded();
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  // Both masks change together to keep the matrix symmetric: for layers 3 and 5, bit 5 of mask 3
  // and bit 3 of mask 5. Only the current table is touched, so RestoreLoaded can undo it.
  auto& ma = state->current.masks[static_cast<std::size_t>(a)];
  auto& mb = state->current.masks[static_cast<std::size_t>(b)];
  if (collide) {
    ma |= 1u << b;
    mb |= 1u << a;
  } else {
    ma &= ~(1u << b);
    mb &= ~(1u << a);
  }
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) {
  EnsureLoaded();
  return ValidLayer(layer) ? state->current.masks[static_cast<std::size_t>(layer)] : 0u;
}
