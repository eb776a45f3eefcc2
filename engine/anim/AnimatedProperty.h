#pragma once

#include <functional>
#include <string>
#include <string_view>

class GameObject;

// A float that clips may animate besides a bone's angle, offset and scale (a colour's
// alpha, a UI rectangle's anchored position, ...). Other engine parts register theirs by
// name; clips name them under "properties". Values are absolute (not offsets): a
// controller that animates one writes its value captured at bind time where the current
// clip has no track for it.
struct AnimatedProperty {
  std::string name;
  std::function<float(GameObject&)> get;
  std::function<void(GameObject&, float)> set;

  // Registers (or replaces) a property. Pointers returned by Find stay valid for the process.
  static void Register(std::string name, std::function<float(GameObject&)> get,
                       std::function<void(GameObject&, float)> set);
  static const AnimatedProperty* Find(std::string_view name);
};
