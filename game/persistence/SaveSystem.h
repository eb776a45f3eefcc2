#pragma once

#include <climits>
#include <optional>
#include <string>

#include "game/persistence/ProgressFile.h"
#include "game/persistence/SaveJson.h"
#include "game/persistence/SaveObject.h"
#include "game/persistence/TempSaveObject.h"

// The player's progress in "saveFile.json" in the data folder: items, coins, equipped
// weapon and ammunition, the best stage, the first-entry flag and the data version. Read
// once per process, written whole at the save points. A file that cannot be read is kept
// aside before anything writes a new one.
class SaveSystem {
 public:
  using SaveObject = ::SaveObject;

  static inline const std::string TempSaveKey = "TempSaveLocationData";
  static inline bool _firstStart = true;
  static inline bool IsLoaded = false;
  static inline int maxStage = 0;
  static inline bool IsNotFirstEntry = false;
  static inline int Version = 0;
  // The number of the last run paid into the save (SaveObject::LastPaidRunID).
  static inline int LastPaidRunID = 0;
  // How texts are written and the bounds a text must keep to be read.
  static inline SaveJson::Limits SerializerSettingsFull;

  // The data folder (the device's persistent data path).
  static std::string SAVE_FOLDER();
  static std::string FilePath();

  // The first-start test: on a fresh install it sets up the starting inventory, writes
  // the file with this build's data version (VersionData) and answers true (once per
  // process); otherwise false. A save read with items or coins is never a fresh install,
  // whatever its first-entry flag: it is kept, marked as entered, with a warning.
  static bool FirstStart() { return FirstEntry(); }
  static bool FirstEntry();

  // Writes the file (atomically). True when it was written; a failure is logged once (one
  // error line giving the reason) and the game goes on.
  static bool Save();
  // Whether the last Save of this process failed (false before the first): the program's
  // exit code then says that progress was lost.
  static bool LastSaveFailed() { return lastSaveFailed_; }
  // Reads the file once per process into the inventory and this class.
  static void Load(bool regenerate);
  // Writes null over the file: the next process starts as a fresh install.
  static void Clear();
  // Deletes all progress: null over the file, every preference deleted (the run snapshot
  // and the volume with them) and written, and the whole saved state in memory back to a
  // fresh install's (no items, no coins, no equipment, best stage 0, not entered before,
  // version 0), so the next first-start test (the restart through "Load") sets up the
  // starting inventory again. The caller decides which scene follows.
  static void DeleteAllProgress();

  // The number a run starting now is given: one past the last paid.
  static int NextRunID() { return LastPaidRunID < INT_MAX ? LastPaidRunID + 1 : INT_MAX; }
  // Records the run as paid; the next Save writes it with the coins and items it pays.
  static void MarkRunPaid(int runID);
  // A run snapshot of a run this save has paid (its number at most LastPaidRunID) is
  // deleted from the preferences, written at once, with a warning; true when it was. A
  // snapshot that cannot be read, or has no number, is left to the battle to judge.
  static bool DiscardPaidSnapshot();

  static int GetMaxStage() { return maxStage; }
  static void SetMaxStage(int stage);

  static std::string SerializeObject(const SaveObject& record) { return SaveJson::Write(record); }
  static std::string SerializeObject(const TempSaveObject& record) { return SaveJson::Write(record); }
  // Nothing for an empty text, the text null or an unreadable one (the last is logged).
  template <class T>
  static std::optional<T> DeserializeObject(const std::string& json);
  // The record in the file at the path; nothing (logged) when there is no readable file.
  template <class T>
  static std::optional<T> Load(const std::string& path);

  // Reads a save file without changing anything: the record, nothing for a missing file or
  // one holding null, or false with the reason when it cannot be read.
  static bool Inspect(const std::string& path, std::optional<SaveObject>& record, std::string& error);

  // Writes the stored progress (the save file as it is on disk and the run snapshot in the
  // preference store, which must be open on the data folder) into one export file at path
  // (ProgressFile). Refused with the reason when there is no readable progress or the file
  // cannot be written (a device, a FIFO or a folder at path is never written through).
  static ProgressFile::Result ExportProgress(const std::string& path, const ProgressFile::RunRules& rules);
  // Replaces the stored progress with a checked export's: the save file and the run snapshot
  // (none when the export holds none). The progress replaced is first kept aside as an export
  // file in the data folder (keptAs; empty when there was nothing to keep), so nothing is lost
  // and importing that file undoes the import; when it cannot be kept, or the save cannot be
  // written, nothing changes and the result says why. Only the files change: ReadAgain brings
  // a running game's memory to them.
  static ProgressFile::Result ImportProgress(const ProgressFile::Contents& contents, std::string& keptAs);
  // After the files changed under a running game (an import): the memory is read from them
  // again, as at the start of a process, and nothing of the earlier progress stays in it.
  static void ReadAgain();

  // Connects the save system to the layers below it: from then on an upgrade in the
  // inventory writes the file at once. Load and FirstEntry call it (the start-up reads the
  // save before anything can change), and so does ResetState.
  static void Install();

  // Items read from a file whose level or stats are outside ItemBounds get their stats
  // rebuilt from their templates (ItemBounds::Repair), one warning naming each; where says
  // whose items they are ("saved"). An item whose kind has no template is only reported.
  // Answers how many were repaired.
  static int RepairItems(ItemList& items, const std::string& where);

  // Back to the state of a fresh process that has read no save (tests); installed as above.
  static void ResetState();

 private:
  template <class T>
  static SaveJson::ReadResult Read(const std::string& json, T& out, std::string& error);
  static void ReportUnreadable(const std::string& json, const std::string& error);
  // Renames an unreadable file aside; when that fails, stops every write of this process.
  static void KeepAside(const std::string& path, const std::string& reason);
  // Before the first write of a process that has not read the file: keep an unreadable
  // file aside instead of replacing it.
  static bool ProtectUnreadFile();
  // Before the first write after a load that repaired items: the file as it was read is
  // kept beside it (saveFile.json.before-repair-<UTC time>). False with the reason when that
  // copy cannot be written; the file must then not be replaced.
  static bool KeepReadCopy(std::string& error);

  static inline bool writeBlocked_ = false;
  static inline bool fileChecked_ = false;
  static inline std::optional<std::string> readCopy_;  // the text KeepReadCopy is still to keep
  static inline bool lastSaveFailed_ = false;
  static inline bool loadedHoldings_ = false;  // the file read held items or coins
};

// The save file's record is the one record read from a file.
template <>
std::optional<SaveObject> SaveSystem::Load<SaveObject>(const std::string& path);

template <class T>
SaveJson::ReadResult SaveSystem::Read(const std::string& json, T& out, std::string& error) {
  return SaveJson::Read(json, out, error, SerializerSettingsFull);
}

template <class T>
std::optional<T> SaveSystem::DeserializeObject(const std::string& json) {
  if (json.empty()) return std::nullopt;
  T record;
  std::string error;
  switch (Read(json, record, error)) {
    case SaveJson::ReadResult::Record:
      return record;
    case SaveJson::ReadResult::Null:
      return std::nullopt;
    case SaveJson::ReadResult::Error:
      break;
  }
  ReportUnreadable(json, error);
  return std::nullopt;
}
