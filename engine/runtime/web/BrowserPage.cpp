#include "engine/runtime/web/BrowserPage.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The page's JavaScript below names the arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace {
bool installed = false;
int framesShown = 0;
std::string sceneShown;

}  // namespace

void BrowserPage::Install() {
  if (installed) return;
  installed = true;
  FileAccess::afterChange = &BrowserPage::SyncStorage;
  // The page's script (web/pre.js) reports visibility to holdvane_page_hidden: its own
  // listener, which SDL's window set-up cannot unregister.
  EM_ASM({
    if (Module.holdvaneWatchVisibility) Module.holdvaneWatchVisibility();
    // The rest of the page's side: the safe area, the back button, the screen's wake lock.
    if (Module.holdvaneWatchPage) Module.holdvaneWatchPage();
  });
}

void BrowserPage::SyncStorage() {
  // The page's script (web/pre.js) queues copies so that only one runs at a time.
  EM_ASM({
    if (Module.holdvaneSync) Module.holdvaneSync();
  });
}

void BrowserPage::FrameShown(double workSeconds) {
  ++framesShown;
  // The page counts frames, the milliseconds the program worked on them, knows the cap (the
  // smoke test measures the frame rate) and the game time; the first frame takes the loading
  // text away.
  const int cap = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
  EM_ASM(
      {
        Module.holdvaneFrames = $0;
        Module.holdvaneFrameCap = $1;
        Module.holdvaneWorkMs = (Module.holdvaneWorkMs || 0) + $2;
        Module.holdvaneGameSeconds = $3;
        if ($0 == 1 && Module.holdvaneFirstFrame) Module.holdvaneFirstFrame();
      },
      framesShown, cap, workSeconds * 1000.0, Time::timeAsDouble);
  // The smoke test follows the game's flow by the scene it is in.
  const std::string scene = SceneManager::ActiveSceneName();
  if (scene != sceneShown) {
    sceneShown = scene;
    EM_ASM({ Module.holdvaneScene = UTF8ToString($0); }, sceneShown.c_str());
  }
}

void BrowserPage::Ended() {
  EM_ASM({ Module.holdvaneEnded = true; });
}

extern "C" {
// Runs inside the page's own event (visibilitychange, pagehide): the handlers save there,
// then the copy to the persistent storage starts.
EMSCRIPTEN_KEEPALIVE void holdvane_page_hidden(int hidden) {
  AppLifecycle::SetHidden(hidden != 0);
  if (hidden != 0) BrowserPage::SyncStorage();
}

// The page's safe area (env(safe-area-inset-*)): the insets from the left, top, right and bottom
// edges in CSS pixels. The page calls it at the start and whenever they change (a turn of the
// phone); the interface keeps its screens inside the area from the next frame on.
EMSCRIPTEN_KEEPALIVE void holdvane_set_safe_area(double left, double top, double right, double bottom) {
  Device::SetSafeAreaInsets(
      {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}

// The page offers a full-screen switch (a phone's browser that allows it) or not; the game shows
// its button accordingly (Screen::fullScreenOffered), and the page tells when full screen
// comes or goes.
EMSCRIPTEN_KEEPALIVE void holdvane_set_full_screen(int offered, int full) {
  Screen::SetFullScreenOffered(offered != 0);
  Screen::SetFullScreenFlag(full != 0);
}

// The page's script may read and change text preferences (support and the smoke test do):
// a change stays in memory until the program saves, as one made by the game would.
EMSCRIPTEN_KEEPALIVE void holdvane_pref_set(const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return;
  Prefs::SetString(key, value);
}

// Where the first active interface element of that name is on the canvas: "x y", its centre in
// canvas pixels from the top left, or "" when there is none (the smoke test taps there, as a
// person would, whatever the layout).
EMSCRIPTEN_KEEPALIVE const char* holdvane_find_on_screen(const char* name) {
  static std::string where;
  where.clear();
  const GameObject* object = name != nullptr ? GameObject::Find(name) : nullptr;
  const RectTransform* rect =
      object != nullptr && object->activeInHierarchy() ? object->GetComponent<RectTransform>() : nullptr;
  if (rect != nullptr) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const float x = (corners[0].x + corners[2].x) * 0.5f;
    const float y = static_cast<float>(Screen::height()) - (corners[0].y + corners[2].y) * 0.5f;
    where = std::to_string(x) + " " + std::to_string(y);
  }
  return where.c_str();
}

// The text the first active interface element of that name shows (its own label or its first
// child's), or "" when there is none: the smoke test reads a counter as a person would.
EMSCRIPTEN_KEEPALIVE const char* holdvane_text_on_screen(const char* name) {
  static std::string text;
  text.clear();
  const GameObject* object = name != nullptr ? GameObject::Find(name) : nullptr;
  if (object != nullptr && object->activeInHierarchy()) {
    if (const Text* label = object->GetComponentInChildren<Text>()) text = label->text();
  }
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* holdvane_pref_get(const char* key) {
  static std::string value;
  value = key != nullptr ? Prefs::GetString(key) : std::string();
  return value.c_str();
}
}
