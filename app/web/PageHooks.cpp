// What the browser's page asks of the game itself (the engine's own calls are in
// engine/platform/web/BrowserPage.cpp).
#include <emscripten.h>

#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/ui/MenuManager.h"

extern "C" {
// The part of the loading bar the page's own loader filled while the program downloaded and
// started (0 to 1): the loading scene's bar goes on from there. Called before main.
EMSCRIPTEN_KEEPALIVE void holdvane_loading_head_start(double part) {
  LoadSceneManager::HeadStart = part > 0.0 && part < 1.0 ? static_cast<float>(part) : 0.0f;
}

// The phone's back button: 1 when the game takes it, as Escape (the battle opens or closes its
// pause panel, the menu closes its top panel); 0 when it has nothing to go back to (the menu
// with nothing open, the loading screen), and the page then leaves.
EMSCRIPTEN_KEEPALIVE int holdvane_back() {
  const std::string scene = SceneManager::ActiveSceneName();
  if (scene != "Holdvane" && !(scene == "Menu" && MenuManager::BackHasTarget())) return 0;
  InputEvent press;
  press.kind = InputEvent::Kind::KeyDown;
  press.key = KeyCode::Escape;
  Input::Queue(press);
  InputEvent release = press;
  release.kind = InputEvent::Kind::KeyUp;
  Input::Queue(release);
  return 1;
}

// 1 while a battle runs before the player's eyes (not paused, not hidden): the page keeps the
// screen awake then, since with automatic aim a player may not touch it for a minute.
EMSCRIPTEN_KEEPALIVE int holdvane_battle_running() {
  return SceneManager::ActiveSceneName() == "Holdvane" && !Time::IsHeld() && Time::timeScale > 0.0f &&
                 !AppLifecycle::Hidden()
             ? 1
             : 0;
}
}
