#pragma once

#include <string>

// Registers every scene builder of the game with the engine.
void RegisterGameScenes();
// The scene the program opens first.
std::string FirstSceneName();
