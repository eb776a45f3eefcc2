#pragma once

#include <cstdint>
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

 private:
  struct Entry {
    std::string name;
    std::function<bool()> function;
    std::uint64_t version = 0;  // bumped on every Register, so a finished run never ends its replacement
  };
  static inline std::uint64_t nextVersion_ = 0;
  static inline std::vector<Entry> entries_;
};
