/*
 * Keeps the engine's systems in one process-wide list: Add takes ownership and returns a plain
 * pointer, good until Clear or a reset of the state destroys the system.
 */
#include "engine/core/EngineSystem.h"

#include "engine/core/ServiceState.h"

namespace {
struct SystemList {
  std::vector<std::unique_ptr<EngineSystem>> systems;  // in the order they are driven
};
ServiceState<SystemList> state("EngineSystems");
}  // namespace

EngineSystem* EngineSystems::Add(std::unique_ptr<EngineSystem> system) {
  state->systems.push_back(std::move(system));
  return state->systems.back().get();
}

const std::vector<std::unique_ptr<EngineSystem>>& EngineSystems::All() { return state->systems; }

void EngineSystems::Clear() { state->systems.clear(); }
