#include "engine/core/FrameRunner.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/ServiceState.h"

namespace {
struct Entry {
  std::string name;
  std::function<bool()> function;
  std::uint64_t version = 0;  // bumped on every Register, so a finished run never ends its replacement
};

struct FrameRunnerState {
  std::vector<Entry> entries;
};
ServiceState<FrameRunnerState> state("FrameRunner");

// Versions stay unique for the whole process: a run that finishes after a Clear and a new
// Register in the same frame never ends the newcomer.
std::uint64_t nextVersion = 0;
}  // namespace

void FrameRunner::Register(const std::string& name, std::function<bool()> function) {
  for (auto& entry : state->entries) {
    if (entry.name == name) {
      entry.function = std::move(function);
      entry.version = ++nextVersion;
      return;
    }
  }
  state->entries.push_back({name, std::move(function), ++nextVersion});
}

void FrameRunner::Remove(const std::string& name) {
  for (auto& entry : state->entries) {
    if (entry.name == name) entry.function = nullptr;
  }
}

bool FrameRunner::IsRunning(const std::string& name) {
  return std::any_of(state->entries.begin(), state->entries.end(),
                     [&](const Entry& e) { return e.name == name && e.function; });
}

void FrameRunner::RunAll() {
  // Functions may register or remove others while running: walk by index over a
  // count taken now, so new ones start next frame.
  const size_t count = state->entries.size();
  for (size_t i = 0; i < count && i < state->entries.size(); ++i) {
    if (!state->entries[i].function) continue;
    const std::uint64_t version = state->entries[i].version;
    auto function = state->entries[i].function;  // a copy: the function may replace itself
    if (function() && i < state->entries.size() && state->entries[i].version == version)
      state->entries[i].function = nullptr;
  }
  state->entries.erase(
      std::remove_if(state->entries.begin(), state->entries.end(), [](const Entry& e) { return !e.function; }),
      state->entries.end());
}

void FrameRunner::Clear() { state.Reset(); }
