/*
 * Keeps one process-wide table of named properties, filled by Register and looked up by Find.
 */
#include "engine/anim/AnimatedProperty.h"

#include <map>

namespace {
std::map<std::string, AnimatedProperty, std::less<>>& Registry() {
  static std::map<std::string, AnimatedProperty, std::less<>> registry;
  return registry;
}
}  // namespace

void AnimatedProperty::Register(std::string name, std::function<float(GameObject&)> get,
                                std::function<void(GameObject&, float)> set) {
  // Registering a name again overwrites its map node in place, so pointers handed out earlier see
  // the new functions.
  AnimatedProperty& entry = Registry()[name];
  entry.name = std::move(name);
  entry.get = std::move(get);
  entry.set = std::move(set);
}

const AnimatedProperty* AnimatedProperty::Find(std::string_view name) {
  const auto& registry = Registry();
  const auto it = registry.find(name);
  // An entry with an empty getter or setter counts as missing.
  return it != registry.end() && it->second.get && it->second.set ? &it->second : nullptr;
}
