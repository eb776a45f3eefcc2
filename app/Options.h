#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "game/items/Loadout.h"

// What the command line asked for.
struct Options {
  bool headless = false;
  bool help = false;
  std::int64_t frames = -1;  // negative: run until closed
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string lang;  // "en", "ru" or empty for the device language
  std::string scene;
  int windowWidth = 1280;  // --window WxH: the window, or the off-screen picture when headless
  int windowHeight = 720;
  std::string screenshot;    // --screenshot PATH: write frame N (--frames, else 1) as PNG and exit
  bool autoPlay = false;     // --auto: the automatic player plays the battle
  int untilStage = 0;        // --until-stage N (with --auto): quit once stage N is reached
  int runs = 1;              // --runs N (with --auto): N runs in a row, the later ones from the menu
  std::string screenAt;      // --screen-at NAME (with --auto and --screenshot): the picture of that screen
  bool managePolicy = true;  // --auto-policy manage|keep (with --auto): tend the inventory between runs
  int leaveAt = 0;           // --leave-at N (with --auto): each run is left once stage N is reached
  Loadout loadout;           // --loadout, --loadout-ammo: a fresh folder's starting equipment
  bool printSave = false;    // --print-save: print the save file and the run snapshot, then exit
  std::string exportSave;    // --export-save FILE: write the progress into one file, then exit
  std::string importSave;    // --import-save FILE: replace the progress with the file's, then exit
  bool debug = false;        // --debug: the debug menu of every scene that has one is active
  // --safe-area L,T,R,B: insets in points kept clear as a notch's would be (developer's test)
  std::optional<ScreenInsets> safeArea;
  std::string record;  // --record FILE: write this run's replay there
  std::string replay;  // --replay FILE: play a replay (with --headless, without a window)
};

// Parses argv; on a bad or unknown option returns false with a one-line reason in error.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* UsageText();
// The picture's folder must exist and the path must not be a folder; false with a one-line reason.
bool CheckScreenshotPath(const std::string& path, std::string& error);
