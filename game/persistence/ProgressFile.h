#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/SaveObject.h"
#include "game/persistence/TempSaveObject.h"

// One file that carries the player's progress to another device: the save file's text, the
// run snapshot's text (when a run is under way), the data version they were written with and
// a checksum over all three. It is read with the checks a save gets when it is loaded and the
// bounds of a run, so a damaged or edited file is refused whole, with the reason, and an
// import replaces the progress only after the file has passed every check.
class ProgressFile {
 public:
  static constexpr const char* kFormat = "Holdvane progress";
  static constexpr int kFormatVersion = 1;
  // A save and a snapshot at their readers' bounds, escaped; real files take tens of KB.
  static constexpr std::size_t kMaxFileBytes = std::size_t{24} << 20;
  // Exports in the data folder are named kNamePrefix + date and time + ".json"; the progress
  // an import replaced is kept as kNamePrefix + date and time + kBeforeImport + ".json".
  static constexpr const char* kNamePrefix = "holdvane-progress-";
  static constexpr const char* kBeforeImport = "-before-import";

  // How a run snapshot is judged: the battle's bounds of a run, and the highest stage a save's
  // best stage may name.
  struct RunRules {
    bool (*check)(const TempSaveObject& record, std::string& reason) = nullptr;
    int maxStage = 0;
  };

  // Why a file was refused; the player is told the kind, the detail names the field.
  enum class Refusal {
    None,
    Unreadable,    // missing, not a regular file, too large, cannot be opened
    NotProgress,   // not an export of this game (or of a newer export format)
    Damaged,       // truncated, the checksum does not match, the texts do not read
    NewerVersion,  // written by a build with newer game data
    OutOfBounds,   // a value outside what the game can hold
    PaidRun,       // the run snapshot is of a run the save has paid already
  };

  struct Contents {
    int dataVersion = 0;
    std::string save;                     // the save file's text
    std::optional<std::string> snapshot;  // the run snapshot's text
    SaveObject record;                    // the save, read
    std::optional<TempSaveObject> run;    // the snapshot, read

    int Coins() const { return record.PersistentGoldAmount; }
    int BestStage() const { return record.MaxStage; }
    // The items of the save, each stack counted once, the standard rounds left out.
    std::size_t ItemCount() const;
  };

  struct Result {
    Refusal refusal = Refusal::None;
    std::string detail;  // one line for a refusal; for a write, what was left out (or empty)
    bool Ok() const { return refusal == Refusal::None; }
  };

  // The file's text for a save text and a snapshot text. The save must read as a record (a
  // folder without progress has nothing to export). A snapshot that does not read, lies
  // outside the rules or is of a run already paid is left out, and the result's detail says
  // so: an export is never one that Read would refuse.
  static Result Write(const std::string& saveText, const std::optional<std::string>& snapshotText,
                      const RunRules& rules, std::string& text);
  // Checks everything and fills out only when the whole file passes; the build's data
  // version (VersionData) is the newest accepted.
  static Result Read(const std::string& text, const RunRules& rules, Contents& out);
  static Result ReadFile(const std::string& path, const RunRules& rules, Contents& out);

  // The checksum written into the file: FNV-1a (64 bits) over the format version, the data
  // version, the save and the snapshot, as 16 lower-case hex digits.
  static std::string Checksum(int dataVersion, const std::string& save, const std::optional<std::string>& snapshot);

  // kNamePrefix + "YYYY-MM-DD-HHMMSS" (UTC) + suffix + ".json".
  static std::string FileName(std::int64_t unixSeconds, const std::string& suffix = "");
  // The names of the export files in the folder, newest first (at most limit).
  static std::vector<std::string> List(const std::string& folder, std::size_t limit);
};
