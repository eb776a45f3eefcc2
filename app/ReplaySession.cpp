/*
 * Handles what surrounds a replay's frames: what is stored when a run is recorded, how that run is
 * set up again, and which old replays stay on disk. To play one, main calls Load, PrepareFolder
 * and PlaybackOptions in that order, since the options need the folder just made. For a recording
 * it takes StartingFiles before the game opens, so the bytes are those from before the run. The
 * version, build and platform strings go into the header then and are compared when the replay is
 * loaded.
 */
#include "app/ReplaySession.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/io/FileAccess.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/VersionData.h"

#ifndef HOLDVANE_VERSION
#define HOLDVANE_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

namespace ReplaySession {
namespace {
constexpr const char* kSaveFile = "saveFile.json";
constexpr const char* kExtension = ".hvreplay";
constexpr std::size_t kMaxStartingFile = std::size_t{8} << 20;

}  // namespace

std::string ProgramVersion() { return HOLDVANE_VERSION; }

std::string BuildName() {
  // Clang defines __GNUC__ too, so it has to be tested first.
  std::string name;
#if defined(__clang__)
  name = "clang " __clang_version__;
#elif defined(__GNUC__)
  name = "gcc " __VERSION__;
#else
  name = "unknown compiler";
#endif
#if defined(_LIBCPP_VERSION)
  name += " libc++";
#elif defined(__GLIBCXX__)
  name += " libstdc++";
#endif
  return name;
}

std::string PlatformName() {
#if defined(__EMSCRIPTEN__)
  return "web wasm32";
#else
  std::string os =
#if defined(__linux__)
      "linux";
#elif defined(__APPLE__)
      "macos";
#elif defined(_WIN32)
      "windows";
#else
      "unknown";
#endif
#if defined(__x86_64__)
  return os + " x86_64";
#elif defined(__aarch64__)
  return os + " arm64";
#elif defined(__i386__)
  return os + " x86";
#else
  return os + " other";
#endif
#endif
}

std::vector<std::string> RecordedOptions(const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--record" || args[i] == "--replay" || args[i] == "--data-dir") {
      // Steps over the option's value as well: --seed 7 --data-dir d --auto leaves --seed 7
      // --auto.
      ++i;
      continue;
    }
    kept.push_back(args[i]);
  }
  return kept;
}

std::vector<std::pair<std::string, std::string>> StartingFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  if (folder.empty()) return files;
  for (const char* name : {kSaveFile, Prefs::kFileName}) {
    std::string path = FileAccess::Join(folder, name);
    if (!FileAccess::Exists(path)) continue;
    std::string bytes;
    std::string error;
    // A file that cannot be read starts the run as missing: the replay starts the same way.
    if (FileAccess::ReadFile(path, kMaxStartingFile, bytes, error) == FileAccess::ReadOutcome::Read) {
      files.emplace_back(name, std::move(bytes));
    }
  }
  return files;
}

bool Load(const std::string& path, ReplayFormat::Contents& out, std::string& error) {
  std::string bytes;
  std::string why;
  switch (FileAccess::ReadFile(path, ReplayFormat::kMaxFileBytes, bytes, why)) {
    case FileAccess::ReadOutcome::Failed:
      error = "the replay cannot be read: " + why;
      return false;
    case FileAccess::ReadOutcome::TooLarge:
      error = "the replay " + path + " is larger than a replay can be";
      return false;
    case FileAccess::ReadOutcome::Read:
      break;
  }
  if (!ReplayFormat::Decode(bytes, out, why)) {
    error = "the replay " + path + " cannot be played: " + why;
    return false;
  }
  // Describes the running program in the same fields that main fills when recording; the two
  // places have to change together.
  ReplayHeader here;
  here.simulationVersion = kSimulationVersion;
  here.program = ProgramVersion();
  here.build = BuildName();
  here.platform = PlatformName();
  here.dataVersion = VersionData::Current().Version;
  if (!ReplayFormat::Playable(out.header, here, why)) {
    error = "the replay " + path + " is not played: " + why;
    return false;
  }
  return true;
}

bool PlaybackOptions(const ReplayFormat::Contents& contents, bool headless, const std::string& dataDir, Options& out,
                     std::string& error) {
  const ReplayHeader& h = contents.header;
  // Resets out completely, so dataDir must not refer to a member of out. main passes its own
  // options here and therefore copies the replay's path beforehand.
  out = Options{};
  std::string why;
  if (!ParseOptions(h.options, out, why)) {
    error = "the replay's options cannot be used: " + why;
    return false;
  }
  out.headless = headless;
  out.dataDir = dataDir;
  // The header's seed replaces the parsed one, because a run started without --seed drew a random
  // one that its options do not show.
  out.seed = h.seed;
  out.lang = h.language;
  out.windowWidth = h.screen.width;
  out.windowHeight = h.screen.height;
  out.frames = static_cast<std::int64_t>(contents.frames.size());
  // A replay shows the run; it writes no pictures.
  out.screenshot.clear();
  out.screenAt.clear();
  out.record.clear();
  out.replay.clear();
  return true;
}

bool PrepareFolder(const ReplayFormat::Contents& contents, std::string& folder, std::string& error) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "holdvane-replay-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X characters, so it needs the string's own buffer.
  // folder is set only after this has worked.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "no folder for the replay's data can be made in " + base.string();
    return false;
  }
  folder = pattern;
  for (const auto& [name, bytes] : contents.header.files) {
    if (!FileAccess::WriteAtomic(FileAccess::Join(folder, name), bytes.data(), bytes.size(), error)) {
      RemoveFolder(folder);
      return false;
    }
  }
  return true;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ec;
  // The overload with an error code does not throw for file errors, which matters because
  // FolderGuard calls this from its destructor. An empty name means no folder was made.
  if (!folder.empty()) fs::remove_all(folder, ec);
}

std::string KeptReplayPath(const std::string& dataFolder, std::string& error) {
  const std::string folder = FileAccess::Join(dataFolder, kFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    error = "cannot make the folder " + folder;
    return {};
  }
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  // The replays by name: the names begin with the time they were started, then a count that
  // keeps them in order within one second too.
  std::vector<fs::path> kept;
  // The highest count already used in this second: with 002 present, atoi reads 2 and the new name
  // gets 003.
  int count = 0;
  const std::string sameSecond = std::string("run-") + stamp + "-";
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code kind;
    if (!entry.is_regular_file(kind) || entry.path().extension() != kExtension) continue;
    kept.push_back(entry.path());
    const std::string name = entry.path().filename().string();
    if (name.rfind(sameSecond, 0) == 0) count = std::max(count, std::atoi(name.c_str() + sameSecond.size()));
  }
  char name[64];
  std::snprintf(name, sizeof name, "run-%s-%03d%s", stamp, count + 1, kExtension);
  std::string path = FileAccess::Join(folder, name);
  std::sort(kept.begin(), kept.end());
  std::uintmax_t bytes = 0;
  std::size_t keep = 0;  // the newest `keep` stay
  for (std::size_t i = kept.size(); i-- > 0;) {
    std::error_code size;
    const std::uintmax_t n = fs::file_size(kept[i], size);
    // Room is left for the new file: with kKeptRuns at 5 the walk from the newest stops at four.
    // The first file that would push the sum past kKeptBytes also ends it: with 15, 20 and 1 MiB
    // from newest to oldest, 15 + 20 exceeds 32, so one stays and the other two go. A size that
    // cannot be read counts as 0.
    if (keep + 1 >= static_cast<std::size_t>(kKeptRuns) || bytes + (size ? 0 : n) > kKeptBytes) break;
    bytes += size ? 0 : n;
    ++keep;
  }
  for (std::size_t i = 0; i + keep < kept.size(); ++i) fs::remove(kept[i], ec);

  return path;
}
}  // namespace ReplaySession
