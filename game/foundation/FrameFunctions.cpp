/*
 * Lets many functions share one name on top of an engine runner that holds one function per name.
 * Register stores the numbered engine names in live_, and Live drops those that have finished
 * whenever a name is looked up.
 */
#include "game/foundation/FrameFunctions.h"

#include <algorithm>

#include "engine/core/FrameRunner.h"

void FrameFunctions::Register(const std::string& name, std::function<bool()> function) {
  // Each function gets a name of its own in the engine's runner, so none replaces another.
  std::string own = name + "#" + std::to_string(++next_);
  FrameRunner::Register(own, std::move(function));
  Live(name).push_back(std::move(own));
}

int FrameFunctions::Running(const std::string& name) { return static_cast<int>(Live(name).size()); }

void FrameFunctions::Remove(const std::string& name) {
  for (const std::string& own : Live(name)) FrameRunner::Remove(own);
  live_.erase(name);
}

void FrameFunctions::ResetState() {
  for (const auto& entry : live_) {
    for (const std::string& own : entry.second) FrameRunner::Remove(own);
  }
  live_.clear();
  // Counting may restart only because every earlier engine name was removed above.
  next_ = 0;
}

std::vector<std::string>& FrameFunctions::Live(const std::string& name) {
  std::vector<std::string>& owns = live_[name];
  owns.erase(
      std::remove_if(owns.begin(), owns.end(), [](const std::string& own) { return !FrameRunner::IsRunning(own); }),
      owns.end());
  return owns;
}
