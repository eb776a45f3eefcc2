#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/runtime/EngineSetup.h"

// Builds a headless game for a test and advances it. Every test starts the way the program
// does (with an EngineSetup), from a fresh process state: no scenes, no routines, clocks at
// zero, empty caches, in-memory preferences and a fixed random seed. The end of the test
// resets the process again. The engine's tests start the engine alone; the game's tests
// link tests/game/GameTestStart.cpp, which has every start go through StartGame.
class HeadlessGame {
 public:
  using Starter = bool (*)(const EngineSetup& setup, std::string& error);
  // How a test's game starts: the engine's start unless the test binary installs another.
  static Starter starter;

  explicit HeadlessGame(std::uint64_t seed = 12345);
  explicit HeadlessGame(const EngineSetup& setup);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // The setup of a test's game: headless, the null devices, nothing on disk, the seed.
  static EngineSetup TestSetup(std::uint64_t seed = 12345);
  const EngineSetup& setup() const { return setup_; }
  // The next run of the program with the same setup: the process is reset and started
  // again, so only what reached the disk carries over. The test's scenes stay registered.
  void Restart();

  // Registers a scene builder under the name and loads it at once.
  void LoadScene(const std::string& name, std::function<void()> builder);
  void StepFrames(int frames);
  // Advances whole frames until at least the given real seconds have passed.
  void StepSeconds(double seconds);
  double frameSeconds = 1.0 / 30.0;

 private:
  EngineSetup setup_;
  // Scene builders registered before the test; the test's own (which may capture its
  // locals) are dropped when it ends.
  std::vector<std::pair<std::string, std::function<void()>>> scenesBefore_;
};
