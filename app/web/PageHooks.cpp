// What the browser's page asks of the game itself (the engine's own calls are in
// engine/runtime/web/BrowserPage.cpp).
#include <emscripten.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/persistence/ProgressFile.h"
#include "game/ui/MenuManager.h"
#include "game/ui/ProgressTransferUI.h"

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

// Export and import of progress: a file's text handed to the browser as a download (a Blob
// behind a link clicked at once), and the browser's file picker, whose choice is copied into
// the page's memory and handed to the game (holdvane_import_picked).
// clang-format off
EM_JS(void, holdvane_offer_download, (const char* name, const char* data, int size), {
  var blob = new Blob([HEAPU8.slice(data, data + size)], {type : "application/json"});
  var link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = UTF8ToString(name);
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  setTimeout(function() {
    URL.revokeObjectURL(link.href);
    link.remove();
  }, 60000);
});

EM_JS(void, holdvane_pick_file, (double maxBytes), {
  var input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  input.style.display = "none";
  input.id = "holdvane-import-picker";
  document.body.appendChild(input);
  input.addEventListener("change", function() {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    if (file.size > maxBytes) {
      Module.ccall("holdvane_import_picked", null, ["string"], [""]);
      return;
    }
    file.arrayBuffer().then(function(buffer) {
      var path = "/tmp/holdvane-import.json";
      FS.writeFile(path, new Uint8Array(buffer));
      Module.ccall("holdvane_import_picked", null, ["string"], [path]);
    }, function(err) {
      console.warn("holdvane: the file chosen could not be read (" + err + ")");
      Module.ccall("holdvane_import_picked", null, ["string"], [""]);
    });
  });
  input.click();
});
// clang-format on

namespace {
// Installed with the program's static data, before the menu can be shown.
[[maybe_unused]] const bool kTransferInstalled = [] {
  ProgressTransferUI::offerDownload = [](const std::string& name, const std::string& text) {
    holdvane_offer_download(name.c_str(), text.data(), static_cast<int>(text.size()));
  };
  ProgressTransferUI::pickFile = [] { holdvane_pick_file(static_cast<double>(ProgressFile::kMaxFileBytes)); };
  return true;
}();
}  // namespace

extern "C" {
// The file the picker delivered ("" when it was too large or could not be read).
EMSCRIPTEN_KEEPALIVE void holdvane_import_picked(const char* path) {
  ProgressTransferUI::Picked(path != nullptr ? path : "");
}
}
