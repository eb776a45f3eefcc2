#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/ProcessReset.h"
#include "game/scenes/GameStart.h"

// Starts a fresh headless game the way the program and the tests do: the null devices,
// preferences in memory, the seed given, and the data folder when one is named.
inline void StartBench(std::uint64_t seed = 7, const std::string& dataFolder = {}) {
  EngineSetup setup;
  setup.seed = seed;
  setup.dataFolder = dataFolder;
  std::string error;
  if (!StartGame(setup, error)) {
    std::fprintf(stderr, "the benchmark's game did not start: %s\n", error.c_str());
    std::exit(1);
  }
}

// Returns the process to a fresh state after a benchmark.
inline void EndBench() { ProcessReset::ResetAll(); }
