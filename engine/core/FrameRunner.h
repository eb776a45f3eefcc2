#pragma once

#include <functional>
#include <string>
#include <vector>

// Named functions called once per frame (after PostUpdate) until they return true.
// Registering a name that is already running replaces its function.
class FrameRunner {
 public:
  static void Register(const std::string& name, std::function<bool()> function);
  static void Remove(const std::string& name);
  static bool IsRunning(const std::string& name);
  static void RunAll();
  static void Clear();
};
;
