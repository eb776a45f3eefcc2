/*
 * Carries a player's progress out of a data folder into one file and back, each command returning
 * the process exit code. Both open and lock the folder through OpenFolder, let SaveSystem do the
 * transfer, and pass paths and reasons through LogText::Escape before printing them. They differ
 * in order: the import reads and judges its file first and takes the lock afterwards.
 */
#include "app/ProgressCommands.h"

#include <cstdio>

#include "engine/core/LogText.h"
#include "engine/io/FolderLock.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/battle/RunBounds.h"
#include "game/persistence/ProgressFile.h"
#include "game/persistence/SaveSystem.h"

namespace {

// One set of rules serves both directions, so an exported run is measured by the same limits as an
// imported one.
ProgressFile::RunRules Rules() { return {&RunBounds::Check, RunBounds::kMaxStage}; }

int Fail(const std::string& what) {
  std::fprintf(stderr, "holdvane: %s\n", LogText::Escape(what).c_str());
  return 1;
}

// The folder as the game opens it, held against a game running there.
bool OpenFolder(const std::string& folder, FolderLock& lock, std::string& error) {
  if (!Device::OpenDataFolder(folder, error)) return false;
  switch (lock.Acquire(folder, error)) {
    case FolderLock::Outcome::Held:
      break;
    case FolderLock::Outcome::InUse:
      error = "the data folder " + folder + " is in use by a running game; close it first";
      return false;
    case FolderLock::Outcome::Failed:
      return false;
  }
  // Preferences are opened only once the lock is held; a folder in use by a game has already been
  // refused above.
  Prefs::Open(folder);
  return true;
}

}  // namespace

int ExportProgressCommand(const std::string& folder, const std::string& file) {
  FolderLock lock;
  std::string error;
  if (!OpenFolder(folder, lock, error)) return Fail("--export-save: " + error);
  const ProgressFile::Result result = SaveSystem::ExportProgress(file, Rules());
  if (!result.Ok()) return Fail("--export-save: nothing exported: " + result.detail);
  // A successful result can still carry a remark; it goes to standard error so that standard
  // output keeps its single line.
  if (!result.detail.empty())
    std::fprintf(stderr, "holdvane: --export-save: %s\n", LogText::Escape(result.detail).c_str());
  std::printf("Progress exported to %s\n", LogText::Escape(file).c_str());
  return 0;
}

int ImportProgressCommand(const std::string& folder, const std::string& file) {
  // The file is judged before the folder is touched: a bad one changes nothing anywhere.
  ProgressFile::Contents contents;
  const ProgressFile::Result read = ProgressFile::ReadFile(file, Rules(), contents);
  if (!read.Ok()) return Fail("--import-save: " + file + " is refused: " + read.detail);
  FolderLock lock;
  std::string error;
  if (!OpenFolder(folder, lock, error)) return Fail("--import-save: " + error);
  std::string keptAs;
  const ProgressFile::Result done = SaveSystem::ImportProgress(contents, keptAs);
  if (!done.Ok()) return Fail("--import-save: nothing imported: " + done.detail);
  if (!done.detail.empty()) std::fprintf(stderr, "holdvane: --import-save: %s\n", LogText::Escape(done.detail).c_str());
  // The temporaries behind the c_str() calls live until printf has returned, which is why the
  // optional tail can be built inside the argument list.
  std::printf("Progress imported from %s: %d coins, best stage %d, %zu item(s)%s%s\n", LogText::Escape(file).c_str(),
              contents.Coins(), contents.BestStage(), contents.ItemCount(), contents.run ? ", a run in progress" : "",
              keptAs.empty() ? "" : ("; the progress it replaced is kept as " + LogText::Escape(keptAs)).c_str());
  return 0;
}
