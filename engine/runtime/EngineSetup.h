#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Everything one start of the engine is made of. The program fills it from its command
// line; the test fixture and the benchmarks fill it for a headless run. The defaults are
// a headless run on the null devices with nothing written to disk.
struct EngineSetup {
  // Open a window; when no display can be opened the run goes on headless and says so.
  bool window = false;
  // Window size in pixels; headless, the screen's size and that of the off-screen picture.
  int width = 1280;
  int height = 720;
  // Draw the frames (a render system; headless, on the null device unless a screenshot
  // is wanted). Off, nothing is drawn and the screen keeps the size it is given.
  bool draw = false;

  // The platform's devices (language, data folder and sound card from the system) instead
  // of the null ones. Headless runs never open a sound card.
  bool platformDevices = false;
  // The data folder for the save file and the preference store. Empty: the system's
  // folder with platform devices, none otherwise.
  std::string dataFolder;
  // Hold the data folder against a second running program until Stop: one that holds it
  // already, or a folder that cannot be locked, makes the start fail.
  bool lockDataFolder = false;
  // Keep the preference store in memory only, even when a data folder is open.
  bool prefsInMemory = true;
  // Two-letter interface language. Empty: the device's ("en" on the null devices).
  std::string language;

  // Seed of the one random generator. None: a fresh seed from the clock.
  std::optional<std::uint64_t> seed;
  // Say the seed in one information line when the run is headless, so it can be replayed.
  bool reportSeed = false;

  // The scene loaded at the start. Empty: none (the caller loads its own).
  std::string firstScene;
  // Frames Run plays; negative: until the window closes or the game quits.
  std::int64_t frames = -1;
  // Write frame `frames` (the first when frames is below 1) to this path as a PNG;
  // headless, the frames are drawn into an off-screen picture for it. Implies draw.
  std::string screenshot;
};
