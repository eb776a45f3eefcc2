#pragma once

#include <functional>
#include <string>
#include <vector>

// Process-wide state outside the scenes (caches, static holders, device and service
// settings) that a new start must find as a new process would. The engine's services hold
// theirs in ServiceStates (engine/core/ServiceState.h), which all return to their first
// values first; every other owner registers one reset under its own name, and ResetAll runs
// those in the order they were registered. A reset returns only its own state to its first
// value (a cache empty and not yet loaded), reads nothing of anyone else's, and may
// therefore run in any order relative to the others.
class ProcessReset {
 public:
  // Registers a reset once: a name already registered keeps its first function and the
  // call returns false.
  static bool Register(const std::string& name, std::function<void()> reset);
  static bool IsRegistered(const std::string& name);
  // Names in the order their resets run.
  static std::vector<std::string> Names();

  // Returns the process to a fresh state: every scene and routine ends, every engine
  // system is removed (Engine::Shutdown), every service state is reset, then every
  // registered reset runs. Scene builders stay registered.
  static void ResetAll();
};
