// What the browser's page tells the game itself (the engine's own calls are in
// engine/platform/web/BrowserPage.cpp).
#include <emscripten.h>

#include "game/persistence/LoadSceneManager.h"

extern "C" {
// The part of the loading bar the page's own loader filled while the program downloaded and
// started (0 to 1): the loading scene's bar goes on from there. Called before main.
EMSCRIPTEN_KEEPALIVE void holdvane_loading_head_start(double part) {
  LoadSceneManager::HeadStart = part > 0.0 && part < 1.0 ? static_cast<float>(part) : 0.0f;
}
}
