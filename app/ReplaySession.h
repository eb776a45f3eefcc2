#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/replay/ReplayFormat.h"

// What --record and --replay do around a run, and the replays of the last runs kept in the
// data folder.
namespace ReplaySession {
// Bumped whenever a change makes the same start and input play differently (then
// tools/record-replay-fixture.sh records the test replay again): a replay only holds for
// the simulation it was recorded with.
inline constexpr std::uint32_t kSimulationVersion = 4;
// The folder of the data folder that keeps the last runs' replays, and how many it keeps.
inline constexpr const char* kFolder = "replays";
inline constexpr int kKeptRuns = 5;
inline constexpr std::uintmax_t kKeptBytes = std::uintmax_t{32} << 20;

std::string ProgramVersion();
std::string BuildName();
std::string PlatformName();

// The run options of a command line as a replay keeps them: without --record, --replay,
// --data-dir and their values.
std::vector<std::string> RecordedOptions(const std::vector<std::string>& args);
// The data folder's files a replay starts from (those that exist): name and bytes.
std::vector<std::pair<std::string, std::string>> StartingFiles(const std::string& folder);

// Reads a replay and checks that this program can play it. False with the reason (a
// damaged file, another version, build or platform).
bool Load(const std::string& path, ReplayFormat::Contents& out, std::string& error);
// The options to play it with: the recorded ones, on the recorded screen, seed and
// language, for its number of frames, in a window unless headless, with nothing written
// but into dataDir. False with the reason when the recorded options do not parse.
bool PlaybackOptions(const ReplayFormat::Contents& contents, bool headless, const std::string& dataDir, Options& out,
                     std::string& error);
// A new folder for the play-back's data folder, holding the replay's starting files. False
// with the reason.
bool PrepareFolder(const ReplayFormat::Contents& contents, std::string& folder, std::string& error);
void RemoveFolder(const std::string& folder);

// The path for this run's replay in the data folder's replay folder, after removing the
// oldest so that with it at most kKeptRuns remain, within kKeptBytes. Empty (with the
// reason) when the folder cannot be made.
std::string KeptReplayPath(const std::string& dataFolder, std::string& error);
}  // namespace ReplaySession
