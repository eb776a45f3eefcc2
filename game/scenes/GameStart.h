#pragma once

#include <string>

#include "engine/runtime/EngineSetup.h"

// The game's part of every start, for the program, the tests and the benchmarks.

// Registers the game's scenes and the resets of the game's process-wide state (the static
// holders and caches); repeating it changes nothing.
void RegisterGame();
// RegisterGame, then the engine's start (EngineStart::Start) with the setup.
bool StartGame(const EngineSetup& setup, std::string& error);
