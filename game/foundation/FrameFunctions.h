#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The game's per-frame function runner: a registered function is called once per frame (after
// PostUpdate) until it returns true, then dropped. Unlike the engine's runner, registering a
// name already in use adds a function beside the running ones: two camera jitters started
// 0.05 s apart both run to their end, each with its own bookkeeping.
class FrameFunctions {
 public:
  // The function is called at the runner step of every frame from this one on (from the next
  // frame when a running function registers it).
  static void Register(const std::string& name, std::function<bool()> function);
  // How many functions under the name are still running.
  static int Running(const std::string& name);
  static bool IsRunning(const std::string& name) { return Running(name) > 0; }
  // Ends every function under the name.
  static void Remove(const std::string& name);
  static void ResetState();

 private:
  // The engine's names of the functions running under each name.
  static std::vector<std::string>& Live(const std::string& name);
  static inline std::map<std::string, std::vector<std::string>> live_;
  static inline std::uint64_t next_ = 0;
};
