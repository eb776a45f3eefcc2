#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ProgressCommands.h"
#include "app/ReplaySession.h"
#include "engine/core/Console.h"
#include "engine/core/LogText.h"
#include "engine/core/StopSignals.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/sdl/SdlDevice.h"
#include "engine/render/RenderStartup.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/runtime/EngineStart.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/battle/BattleDigest.h"
#include "game/debug/DebugHelper.h"
#include "game/persistence/SaveReport.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VersionData.h"
#include "game/scenes/GameScenes.h"
#if HOLDVANE_DEMOS
#include "game/demos/DemoScenes.h"
#endif
#include "game/scenes/GameStart.h"

namespace {
// The command line's file tools (the save report, progress export and import, replays) are
// the desktop's: the page takes no arguments, so its build leaves them out and stays small.
#ifdef __EMSCRIPTEN__
constexpr bool kFileTools = false;
#else
constexpr bool kFileTools = true;
#endif

// The play-back's own data folder goes with the program.
struct FolderGuard {
  std::string folder;
  ~FolderGuard() {
    if (kFileTools) ReplaySession::RemoveFolder(folder);
  }
};

// Starts recording this run: to --record's file, else to the data folder's replays.
bool StartRecording(const Options& options, const std::vector<std::string>& args,
                    std::vector<std::pair<std::string, std::string>> files, ReplayRecorder& recorder,
                    std::string& error) {
#ifdef __EMSCRIPTEN__
  // The page's run never returns to main, whose recorder would not outlive it; nor is there
  // a folder a player could take a file from.
  (void)options, (void)args, (void)files, (void)recorder, (void)error;
  return true;
#else
  std::string path = options.record;
  if (path.empty()) {
    if (Device::PersistentDataPath().empty()) return true;
    path = ReplaySession::KeptReplayPath(Device::PersistentDataPath(), error);
    if (path.empty()) return false;
  }
  ReplayHeader header;
  header.simulationVersion = ReplaySession::kSimulationVersion;
  header.program = ReplaySession::ProgramVersion();
  header.build = ReplaySession::BuildName();
  header.platform = ReplaySession::PlatformName();
  header.dataVersion = VersionData::Current().Version;
  header.options = ReplaySession::RecordedOptions(args);
  header.seed = EngineStart::Seed();
  header.headless = EngineStart::Headless();
  header.language = Device::Language();
  header.files = std::move(files);
  recorder.roundSteps = !EngineStart::Headless();
  return recorder.Start(path, std::move(header), error);
#endif
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    std::fprintf(stderr, "holdvane: %s\n%s", LogText::Escape(error).c_str(), UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }

  // Reads the stored progress and prints it; opens nothing that could write to the folder.
  if (kFileTools && options.printSave) {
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

  if (kFileTools && (!options.exportSave.empty() || !options.importSave.empty())) {
    const std::string folder = options.dataDir.empty() ? SdlDevice::PreferenceFolder() : options.dataDir;
    if (folder.empty()) {
      std::fprintf(stderr, "holdvane: the system gives no folder for saved data: name one with --data-dir\n");
      return 1;
    }
    return options.exportSave.empty() ? ImportProgressCommand(folder, options.importSave)
                                      : ExportProgressCommand(folder, options.exportSave);
  }

  // A replay plays with the options it was recorded with, from its own copy of the files
  // the data folder held, in a folder of its own.
  ReplayFormat::Contents replay;
  FolderGuard replayFolder;
  const bool replaying = kFileTools && !options.replay.empty();
  if (replaying) {
    const std::string path = options.replay;
    if (!ReplaySession::Load(path, replay, error) ||
        !ReplaySession::PrepareFolder(replay, replayFolder.folder, error) ||
        !ReplaySession::PlaybackOptions(replay, options.headless, replayFolder.folder, options, error)) {
      std::fprintf(stderr, "holdvane: %s\n", LogText::Escape(error).c_str());
      return 1;
    }
    if (!replay.complete) {
      std::fprintf(stderr,
                   "holdvane: the replay %s was cut short after frame %zu (its recording stopped there); it plays "
                   "up to there\n",
                   LogText::Escape(path).c_str(), replay.frames.size());
    }
  }
  // What the data folder holds before the run, for this run's replay.
  std::vector<std::pair<std::string, std::string>> startingFiles;
  if (kFileTools && !replaying) {
    startingFiles =
        ReplaySession::StartingFiles(options.dataDir.empty() ? SdlDevice::PreferenceFolder() : options.dataDir);
  }

  // Arguments that can be judged before anything opens: a wrong one changes nothing.
  if (!options.screenshot.empty() && !CheckScreenshotPath(options.screenshot, error)) {
    std::fprintf(stderr, "holdvane: %s\n%s", LogText::Escape(error).c_str(), UsageText());
    return 2;
  }
  // A loadout is a fresh install's equipment: a folder that already holds progress would
  // silently keep its own.
  if (!options.loadout.Empty()) {
    std::optional<SaveObject> stored;
    if (!SaveSystem::Inspect(options.dataDir + "/saveFile.json", stored, error) || stored) {
      std::fprintf(stderr, "holdvane: --loadout needs a fresh data folder; '%s' already holds saved progress\n%s",
                   LogText::Escape(options.dataDir).c_str(), UsageText());
      return 2;
    }
    Loadout::Starting = options.loadout;
  }
  RegisterGame();
#if HOLDVANE_DEMOS
  RegisterDemoScenes();  // a developer's tools at a desktop; the browser's page goes without them
#endif
  // The automatic player starts where a player does: a fresh folder goes on to the battle.
  const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
  if (!SceneManager::HasScene(first)) {
    std::string known;
    for (const std::string& name : SceneManager::RegisteredScenes()) known += (known.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "holdvane: no scene named '%s' (the scenes are: %s)\n%s", LogText::Escape(first).c_str(),
                 known.c_str(), UsageText());
    return 2;
  }

  // A screenshot is taken at frame N (--frames), the first frame when none is given.
  const bool screenshot = !options.screenshot.empty();
  // With --screen-at the automatic player takes it when the screen has settled; the frames
  // only bound the run.
  constexpr std::int64_t kScreenAtFrames = 30000;
  const bool screenAt = !options.screenAt.empty();
  const std::int64_t frames = screenAt && options.frames < 1     ? kScreenAtFrames
                              : screenshot && options.frames < 1 ? 1
                                                                 : options.frames;
  EngineSetup setup;
  setup.window = !options.headless;
  setup.width = options.windowWidth;
  setup.height = options.windowHeight;
  setup.draw = true;
  // The language and the data folder (--lang and --data-dir win over the system's).
  setup.platformDevices = true;
  setup.language = options.lang;
  setup.dataFolder = options.dataDir;
  setup.lockDataFolder = true;
  setup.prefsInMemory = false;
  setup.seed = options.seed;
  setup.reportSeed = true;
  setup.firstScene = first;
  setup.frames = frames;
  setup.screenshot = options.screenshot;
  DebugHelper::Activated = options.debug;
  // SIGTERM, SIGINT and SIGHUP end the window and the headless run alike, as closing the
  // window does: the frame finishes, the preferences and the save are written, exit 0.
  StopSignals::Install();
  if (!StartGame(setup, error)) {
    std::fprintf(stderr, "holdvane: %s\n", LogText::Escape(error).c_str());
    return 1;
  }
  if (options.safeArea) Device::SetSafeAreaInsets(*options.safeArea);
  AddBattleDigest();
  // Standard output carries only its lines; the log goes to standard error.
  if (options.autoPlay) {
    AutoPlayer* player = AutoPlayer::Begin(EngineStart::Seed(), options.untilStage, stdout);
    player->runs = options.runs;
    player->manage = options.managePolicy;
    player->leaveAt = options.leaveAt;
    if (screenAt) {
      player->screenAt = options.screenAt;
      const std::string path = options.screenshot;
      player->onScreen = [path] { RenderStartup::ScheduleScreenshot(path, 0); };
    }
  }
  ReplayRecorder recorder;
  ReplayPlayer player;
  const bool complete = replay.complete;
  if (replaying) {
    // The game behaves as it did where it was recorded (a window's advertisement waits for
    // its close button, say), whether or not this play-back has a window.
    Application::isHeadless = replay.header.headless;
    player.Start(std::move(replay));
  } else if (!StartRecording(options, args, std::move(startingFiles), recorder, error)) {
    if (!options.record.empty()) {
      std::fprintf(stderr, "holdvane: --record: %s\n", LogText::Escape(error).c_str());
      EngineStart::Stop();
      return 2;
    }
    Console::Warning("This run's replay is not kept: " + error);
  }
  EngineStart::Run();
  if (kFileTools) recorder.Finish();
  int exitCode = 0;
  if (replaying) {
    player.Finish();
    if (player.Diverged()) {
      std::fprintf(stderr, "holdvane: the replay differs at %s\n", player.Difference().c_str());
      exitCode = 1;
    } else if (player.Played() < player.FrameCount()) {
      std::fprintf(stderr, "holdvane: the replay ended after frame %llu of its %llu\n",
                   static_cast<unsigned long long>(player.Played()),
                   static_cast<unsigned long long>(player.FrameCount()));
      exitCode = 1;
    } else {
      Console::Info("Replay: " + std::to_string(player.Played()) + " frames played, " +
                    std::to_string(player.Checks()) + " world checks equal");
      if (!complete) exitCode = 1;
    }
  }
  if (screenshot && !RenderStartup::ScreenshotWritten()) {
    if (RenderStartup::ScreenshotPending()) {
      std::fprintf(stderr, "holdvane: the run ended before frame %lld: no screenshot written\n",
                   static_cast<long long>(frames));
    }
    exitCode = 1;
  }
  // A run whose last save of the progress or of the preferences failed did not succeed;
  // each failure has been logged where it happened.
  const bool prefsSaved = EngineStart::Stop();
  if (SaveSystem::LastSaveFailed()) exitCode = 1;
  if (!prefsSaved) exitCode = 1;
  return exitCode;
}
