#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"

// Builds a headless game for a test and advances it. Every test starts from an empty
// engine (no scenes, no routines, clocks at zero) and a fixed random seed.
class HeadlessGame {
 public:
  explicit HeadlessGame(std::uint64_t seed = 12345);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Registers a scene builder under the name and loads it at once.
  void LoadScene(const std::string& name, std::function<void()> builder);
  void StepFrames(int frames);
  // Advances whole frames until at least the given real seconds have passed.
  void StepSeconds(double seconds);
  double frameSeconds = 1.0 / 30.0;

 private:
  // Scene builders registered before the test; the test's own (which may capture its
  // locals) are dropped when it ends.
  std::vector<std::pair<std::string, std::function<void()>>> scenesBefore_;
};
