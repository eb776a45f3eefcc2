#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/LogText.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/io/FolderLock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/platform/sdl/SdlDevice.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderStartup.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/demos/DemoScenes.h"
#include "game/persistence/SaveReport.h"
#include "game/persistence/SaveSystem.h"
#include "game/scenes/GameScenes.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    std::fprintf(stderr, "holdvane: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  // Reads the stored progress and prints it; opens nothing that could write to the folder.
  if (options.printSave) {
    const std::string folder = options.dataDir.empty() ? SdlDevice::PreferenceFolder() : options.dataDir;
    if (folder.empty()) {
      std::fprintf(stderr, "holdvane: the system gives no folder for saved data: name one with --data-dir\n");
      return 1;
    }
    std::string report;
    if (!SaveReport::Build(folder, report, error)) {
      std::fprintf(stderr, "holdvane: the saved progress cannot be read: %s\n", LogText::Escape(error).c_str());
      return 1;
    }
    std::fputs(report.c_str(), stdout);
    return 0;
  }

  // Arguments that can be judged before anything opens: a wrong one changes nothing.
  if (!options.screenshot.empty() && !CheckScreenshotPath(options.screenshot, error)) {
    std::fprintf(stderr, "holdvane: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  RegisterGameScenes();
  RegisterDemoScenes();
  const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
  if (!SceneManager::HasScene(first)) {
    std::string known;
    for (const std::string& name : SceneManager::RegisteredScenes()) known += (known.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "holdvane: no scene named '%s' (the scenes are: %s)\n%s", first.c_str(), known.c_str(),
                 UsageText());
    return 2;
  }

  // The language and the data folder (--lang and --data-dir win over the system's).
  if (!SdlDevice::Init(options.lang, options.dataDir, error)) {
    std::fprintf(stderr, "holdvane: %s\n", error.c_str());
    return 1;
  }
  // One running program per data folder: two would overwrite each other's files.
  FolderLock dataLock;
  switch (dataLock.Acquire(Device::PersistentDataPath(), error)) {
    case FolderLock::Outcome::Held:
      if (const int left = FileAccess::RemoveLeftoverTemporaries(Device::PersistentDataPath()); left > 0) {
        Console::Info("Removed " + std::to_string(left) + " unfinished temporary file(s) from the data folder");
      }
      break;
    case FolderLock::Outcome::InUse:
      std::fprintf(stderr, "holdvane: %s\n", error.c_str());
      return 1;
    case FolderLock::Outcome::Failed:
      Console::Warning(error + "; running without the lock");
      break;
  }
  Prefs::Open(Device::PersistentDataPath());
  Engine::AddSystem(std::make_unique<InputSystem>());
  UiSystem::Install();  // after input: it routes this frame's pointer
  TweenSystem::Install();

  const std::uint64_t seed = options.seed ? *options.seed : Random::MakeSeed();
  Random::Seed(seed);

  bool headless = options.headless;
  // A screenshot is taken at frame N (--frames), the first frame when none is given.
  const bool screenshot = !options.screenshot.empty();
  const std::int64_t frames = screenshot && options.frames < 1 ? 1 : options.frames;
  Screen::SetSize(options.windowWidth, options.windowHeight);
  WindowSettings window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.maxFrames = frames;
  if (!headless) {
    if (!WindowLoop::Open(window, error)) {
      Console::Info("No display available (" + error + "): running headless");
      headless = true;
    }
  }
  Application::isHeadless = headless;
  if (headless) Console::Info("Random seed " + std::to_string(seed));
  // Sound: the card, or silence through the null device (headless, or no card found).
  Engine::AddSystem(AudioSystem::CreateForPlatform(headless));

  if (!RenderStartup::Install(!headless, screenshot, options.windowWidth, options.windowHeight, error)) {
    std::fprintf(stderr, "holdvane: %s\n", error.c_str());
    return 1;
  }
  if (screenshot) RenderStartup::ScheduleScreenshot(options.screenshot, frames);
  SceneManager::LoadSceneNow(first);

  if (headless) {
    Engine::RunHeadless(frames < 0 ? -1 : frames);
  } else {
    WindowLoop::Run(window);
  }
  int exitCode = 0;
  if (screenshot && !RenderStartup::ScreenshotWritten()) {
    if (RenderStartup::ScreenshotPending()) {
      std::fprintf(stderr, "holdvane: the run ended before frame %lld: no screenshot written\n",
                   static_cast<long long>(frames));
    }
    exitCode = 1;
  }
  Engine::Shutdown();  // the render device goes before its window
  if (WindowLoop::IsOpen()) WindowLoop::Close();
  // A run whose last save of the progress or of the preferences failed did not succeed;
  // each failure has been logged where it happened.
  if (SaveSystem::LastSaveFailed()) exitCode = 1;
  if (!Prefs::Save()) exitCode = 1;
  return exitCode;
}
