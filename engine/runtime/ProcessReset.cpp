#include "engine/runtime/ProcessReset.h"

#include <utility>

#include "engine/core/ServiceState.h"
#include "engine/runtime/Engine.h"

namespace {
struct Entry {
  std::string name;
  std::function<void()> reset;
};

// Resets registered from outside the engine, in the order they were registered.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool ProcessReset::Register(const std::string& name, std::function<void()> reset) {
  if (IsRegistered(name)) return false;
  Entries().push_back({name, std::move(reset)});
  return true;
}

bool ProcessReset::IsRegistered(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (e.name == name) return true;
  }
  return false;
}

std::vector<std::string> ProcessReset::Names() {
  std::vector<std::string> names = ServiceStateBase::Names();
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

void ProcessReset::ResetAll() {
  Engine::Shutdown();
  ServiceStateBase::ResetAll();
  // By index: a reset may register another (a cache made on first use).
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    const std::function<void()> reset = Entries()[i].reset;
    reset();
  }
}
