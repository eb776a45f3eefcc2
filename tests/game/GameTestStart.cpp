#include "game/scenes/GameStart.h"
#include "tests/support/HeadlessGame.h"

// The game's tests start the way the program does: the game's scenes and resets first.
namespace {
[[maybe_unused]] const bool installed = (HeadlessGame::starter = &StartGame, true);
}  // namespace
