/*
 * Moves the player's progress between memory (the Inventory and this class's static fields) and
 * the save file, and keeps the run snapshot in Prefs consistent with it. Load fills memory from
 * the file, repairing items on the way, and Save writes memory back. Between them stand three
 * guards: fileChecked_ (the file has been looked at), writeBlocked_ (an unreadable file could not
 * be moved, so it must not be overwritten) and readCopy_ (the text from before a repair, still to
 * be kept). FirstEntry judges by what Load left behind, so Load comes first. Export and import
 * work on the stored texts, not on memory.
 */
#include "game/persistence/SaveSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "engine/core/Console.h"
#include "engine/core/LogText.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemBounds.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/VersionData.h"

namespace {

// UTC does not shift with the time zone or daylight saving, and the fields run from year to
// second, so sorting the names also sorts them by time.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// PREFIX followed by the time, and by a count from 2 on while that name is taken.
std::string UnusedStampedName(const std::string& prefix) {
  std::string name = prefix + UtcStamp();
  // The stamp has a resolution of one second, so a second file made within the same second gets
  // "-2" and a third "-3". The time is taken anew on each try.
  for (int n = 2; FileAccess::Exists(name); ++n) name = prefix + UtcStamp() + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::string SaveSystem::SAVE_FOLDER() { return Device::PersistentDataPath(); }

// With an empty folder this would name a file at the root, so saving, clearing, exporting and
// importing test SAVE_FOLDER() before they touch the path.
std::string SaveSystem::FilePath() { return SAVE_FOLDER() + "/saveFile.json"; }

// Only hands back the record: unlike Load(bool) it changes neither the inventory nor the static
// fields, and it moves no file aside. A missing file and one that cannot be read, for instance
// because it is over maxTextBytes, are logged alike.
template <>
std::optional<SaveObject> SaveSystem::Load<SaveObject>(const std::string& path) {
  std::string text;
  std::string error;
  if (!FileAccess::Exists(path) || !FileAccess::ReadText(path, text, error, SerializerSettingsFull.maxTextBytes)) {
    Console::Error("SaveManager No Save File");
    return DeserializeObject<SaveObject>("");
  }
  return DeserializeObject<SaveObject>(text);
}

void SaveSystem::ReportUnreadable(const std::string& json, const std::string& error) {
  Console::Error(fmt::format("DeserializeObject {0} / {1}", LogText::Excerpt(json), error));
}

// True means that the state of the file is known: record is filled when it holds one, and empty
// when the file is missing or holds the JSON null. False means that there is a file which cannot
// be read, with the reason in error. No file and no static field is changed, which lets SaveReport
// use it on any folder.
bool SaveSystem::Inspect(const std::string& path, std::optional<SaveObject>& record, std::string& error) {
  record.reset();
  if (!FileAccess::Exists(path)) return true;
  std::string text;
  if (!FileAccess::ReadText(path, text, error, SerializerSettingsFull.maxTextBytes)) return false;
  SaveObject read;
  switch (Read(text, read, error)) {
    case SaveJson::ReadResult::Record:
      record = std::move(read);
      return true;
    case SaveJson::ReadResult::Null:
      return true;
    case SaveJson::ReadResult::Error:
      break;
  }
  // Replaces the reader's own message, which would speak of syntax where there is no text at all.
  if (text.empty()) error = "the file is empty";
  return false;
}

// Frees the path for the next save by renaming the unreadable file, so that its bytes survive.
void SaveSystem::KeepAside(const std::string& path, const std::string& reason) {
  const std::string aside = UnusedStampedName(path + ".corrupt-");
  std::string moveError;
  if (FileAccess::MoveAside(path, aside, moveError)) {
    Console::Error(
        fmt::format("SaveSystem: {} cannot be read ({}); it was kept as {} and the game starts from a new "
                    "save",
                    path, reason, aside));
  } else {
    // From here Save refuses to write, because the only copy of the file is still at the path.
    // Clear, ImportProgress and ResetState lift the block.
    writeBlocked_ = true;
    Console::Error(
        fmt::format("SaveSystem: {} cannot be read ({}) and could not be kept aside ({}); progress will "
                    "not be saved in this run so that the file is not lost",
                    path, reason, moveError));
  }
}

// Repairs in place and returns how many items were changed. Load uses the count to decide whether
// the text it read must be kept, so an item that is only warned about must not be counted.
int SaveSystem::RepairItems(ItemList& items, const std::string& where) {
  int repaired = 0;
  for (const auto& item : items) {
    if (!item) continue;
    std::string reason;
    if (ItemBounds::Check(*item, reason)) continue;
    // Built before the repair, so the log shows the level as it was read.
    const std::string name = fmt::format("the {} {} ({}, level {}, ID {})", where, EnumName(item->IType),
                                         EnumName(item->IQuality), item->lvl, item->ID);
    if (item->GetData() == nullptr) {
      // Nothing to rebuild from: the stats stay as read rather than become zeros; the level
      // and the stack are still brought within their bounds.
      const bool clamped = ItemBounds::ClampCounters(*item);
      if (clamped) ++repaired;
      Console::Warning(
          fmt::format("SaveSystem Load: {} has {}; its kind has no template, so {}", name, reason,
                      clamped ? "only its level and stack are brought within bounds" : "it is kept as read"));
      continue;
    }
    // Repair overwrites both counters; the old values are needed to tell in the log what changed.
    const int lvl = item->lvl;
    const int stack = item->amountInStack;
    ItemBounds::Repair(*item, reason);
    ++repaired;
    std::string counters;
    // A level of 0 gives "its level is raised to 1 and its stats are rebuilt from its template".
    // Any other change of level names the new value.
    if (lvl < 1) {
      counters += "its level is raised to 1 and ";
    } else if (item->lvl != lvl) {
      counters += fmt::format("its level is set to {} and ", item->lvl);
    }
    if (item->amountInStack != stack) counters += fmt::format("its stack to {} and ", item->amountInStack);
    Console::Warning(
        fmt::format("SaveSystem Load: {} has {}; {}its stats are rebuilt from its template", name, reason, counters));
  }
  return repaired;
}

// Writes the text from before the repair beside the save, once. Save calls it before overwriting
// the file, since after that the unrepaired values would be gone.
bool SaveSystem::KeepReadCopy(std::string& error) {
  if (!readCopy_) return true;
  const std::string path = FilePath();
  const std::string copy = UnusedStampedName(path + ".before-repair-");
  std::string reason;
  if (!FileAccess::WriteTextAtomic(copy, *readCopy_, reason)) {
    error = "the file as it was read, before its items were repaired, could not be kept (" + reason + ")";
    return false;
  }
  // Dropped only after the copy is on disk: a failed copy stops this save and is tried again by
  // the next one, while a successful one is not repeated.
  readCopy_.reset();
  Console::Warning("SaveSystem Save: the file as it was read, before its items were repaired, is kept as " + copy);
  return true;
}

// Tells Save whether it may overwrite the file. It matters when Save runs before any Load: an
// unreadable file is then moved aside first and not replaced unseen.
bool SaveSystem::ProtectUnreadFile() {
  if (writeBlocked_) return false;
  if (fileChecked_ || IsLoaded) return true;
  // Set before looking, so the file is inspected once and not at every save. If KeepAside fails,
  // the block still holds, because writeBlocked_ is tested first.
  fileChecked_ = true;
  const std::string path = FilePath();
  std::optional<SaveObject> record;
  std::string error;
  if (!Inspect(path, record, error)) KeepAside(path, error);
  return !writeBlocked_;
}

// Every way to fail, exceptions included, ends in the failure text, so callers get false and a log
// entry and never an exception derived from std::exception. An empty failure means success.
bool SaveSystem::Save() {
  std::string failure;
  try {
    if (SAVE_FOLDER().empty()) {
      failure = "no data folder is open";
    } else if (!ProtectUnreadFile()) {
      failure = "the save file that cannot be read is left in place";
    } else {
      SaveObject record;
      record.PersistentGoldAmount = Inventory::GetAllCoins();
      record.Persistent_weapons = Inventory::GetItemList();
      const auto equipment = Inventory::GetEquipment();
      record.EquippedAmmoID = equipment->Ammo()->ID;
      // 0 stands for no weapon; Load does not search the list for it.
      record.EquippedWeaponID = equipment->Weapon ? equipment->Weapon->ID : 0;
      record.MaxStage = maxStage;
      record.IsNotFirstEntry = IsNotFirstEntry;
      record.Version = Version;
      record.LastPaidRunID = LastPaidRunID;
      if (record.Persistent_weapons) {
        // Pointers are compared, not contents: only the shared standard ammunition object is taken
        // out, and other ammunition like it stays in the list.
        std::erase(*record.Persistent_weapons, std::static_pointer_cast<IItem>(InventoryEquipment::StandartAmmo()));
      }
      const std::string text = SerializeObject(record);
      std::string error;
      // The order matters: if the copy from before the repair cannot be written, the short circuit
      // leaves the save file alone.
      if (!KeepReadCopy(error) || !FileAccess::WriteTextAtomic(FilePath(), text, error)) {
        failure = error.empty() ? "the write failed" : error;
      }
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  lastSaveFailed_ = !failure.empty();
  if (failure.empty()) return true;
  Console::Error("SaveSystem Save: progress not saved: " + failure);
  return false;
}

// Does nothing once IsLoaded is set. When no record was found it returns with IsLoaded still false
// and the inventory untouched, so a later call reads the file again.
void SaveSystem::Load(bool regenerate) {
  Install();
  if (IsLoaded) return;
  std::optional<SaveObject> record;
  std::string text;  // the file as read
  try {
    const std::string path = FilePath();
    std::string error;
    if (!FileAccess::Exists(path)) {
      Console::Error("SaveManager No Save File");
    } else if (!FileAccess::ReadText(path, text, error, SerializerSettingsFull.maxTextBytes)) {
      Console::Error("SaveManager No Save File");
      // The file exists but gave no text, so it is moved aside like a damaged one; a file that is
      // missing needs nothing of the kind.
      KeepAside(path, error);
    } else {
      SaveObject read;
      switch (Read(text, read, error)) {
        case SaveJson::ReadResult::Record:
          record = std::move(read);
          break;
        // This is what Clear leaves behind: a valid file without progress, so it is not moved
        // aside.
        case SaveJson::ReadResult::Null:
          break;
        case SaveJson::ReadResult::Error:
          ReportUnreadable(text, error);
          KeepAside(path, text.empty() ? "the file is empty" : error);
          break;
      }
    }
    // Save need not inspect the file again. An exception skips this line, so the next Save still
    // looks before it writes.
    fileChecked_ = true;
  } catch (const std::exception& e) {
    Console::Error(std::string("SaveSystem Load: ") + e.what());
    record.reset();
  }
  if (!record) {
    Console::Error("SaveSystem Load saveObject   ");
    return;
  }

  SaveObject& r = *record;
  // Taken from the record before the starting pistol can be added below, so it tells what the file
  // held and not what Load made up. FirstEntry relies on it.
  loadedHoldings_ = (r.Persistent_weapons && !r.Persistent_weapons->empty()) || r.PersistentGoldAmount > 0;
  if (r.Persistent_weapons) {
    // The raw text is kept in memory only when something was changed; the next Save writes it out
    // before replacing the file.
    if (RepairItems(*r.Persistent_weapons, "saved") > 0) readCopy_ = std::move(text);
    // All identities in the file are reserved before the loop below asks for new ones, so that an
    // ID standing later in the list is already known when an earlier item needs one.
    for (const auto& item : *r.Persistent_weapons) IItem::ReserveIdentity(item->ID);
    for (const auto& item : *r.Persistent_weapons) {
      if (item->ID == 0) item->ID = item->IdentityHash();
    }
    Inventory::SetItemList(r.Persistent_weapons, regenerate);
  } else {
    Console::Error("SaveSystem Load Persistent_weapons Is NULL " + SerializeObject(r) + "  ");
  }
  Inventory::LoadCoins(r.PersistentGoldAmount);

  const auto list = Inventory::GetItemList();
  std::shared_ptr<WeaponItem> weapon;
  if (r.EquippedWeaponID != 0) {
    for (const auto& item : *list) {
      // The first item with the ID ends the search. If it is not a weapon, the cast gives null and
      // the fallbacks below choose one.
      if (item->ID != r.EquippedWeaponID) continue;
      weapon = std::dynamic_pointer_cast<WeaponItem>(item);
      break;
    }
    if (!weapon)
      Console::Warning("SaveSystem Load: the equipped weapon " + std::to_string(r.EquippedWeaponID) +
                       " is not in the list");
  }
  if (!weapon) {
    // A weapon made since the last load has no identity yet (ID 0): the one marked as
    // equipped is it; else the first weapon of the list.
    std::shared_ptr<WeaponItem> first;
    for (const auto& item : *list) {
      auto w = std::dynamic_pointer_cast<WeaponItem>(item);
      if (!w) continue;
      // Remembered in case no weapon in the list is marked as equipped.
      if (!first) first = w;
      if (w->isEquiped) {
        weapon = w;
        break;
      }
    }
    if (!weapon) weapon = first;
    // A list without any weapon (or none at all) gets the starting pistol.
    if (!weapon) {
      weapon = ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
      if (weapon) Inventory::AddItem(weapon);
    }
  }
  std::shared_ptr<AmmoItem> ammo;
  if (r.EquippedAmmoID != 0) {
    // The list is fetched again because a starting pistol may have been added since. Without a
    // match ammo stays null, and no special ammunition is equipped.
    for (const auto& item : *Inventory::GetItemList()) {
      if (item->ID != r.EquippedAmmoID) continue;
      ammo = std::dynamic_pointer_cast<AmmoItem>(item);
      break;
    }
  }
  auto equipment = std::make_shared<InventoryEquipment>();
  equipment->Weapon = weapon;
  equipment->_specAmmo = ammo;
  Inventory::SetEquipment(equipment);

  IsNotFirstEntry = r.IsNotFirstEntry;
  Version = r.Version;
  LastPaidRunID = r.LastPaidRunID;
  // Only ever raises the value: with stage 7 already in memory and 5 in the file, it stays 7.
  SetMaxStage(r.MaxStage);
  IsLoaded = true;
}

void SaveSystem::Clear() {
  if (SAVE_FOLDER().empty()) return;
  std::string error;
  // The file is overwritten with the JSON null and not deleted; reading it back gives no record
  // and no error.
  if (!FileAccess::WriteTextAtomic(FilePath(), "null", error)) Console::Error("SaveSystem Clear: " + error);
  fileChecked_ = true;
  writeBlocked_ = false;
  readCopy_.reset();  // the player deleted the saves: nothing of them is kept
}

// Clears the stored progress first, then the inventory and the static fields, so that nothing from
// the old progress is left for a later Save to write back.
void SaveSystem::DeleteAllProgress() {
  Install();
  Clear();
  Prefs::DeleteAll();
  Prefs::Save();  // a failure is reported by the store
  Inventory::RemoveAllForce();
  Inventory::LoadCoins(0);
  Inventory::_equipment.reset();
  _firstStart = true;
  maxStage = 0;
  IsNotFirstEntry = false;
  Version = 0;
  LastPaidRunID = 0;
  loadedHoldings_ = false;
  // The memory now matches the file (nothing saved): a load has nothing to read.
  IsLoaded = true;
}

// True only when this call made the starting inventory and no earlier entry was seen. _firstStart
// turns false as soon as a save proves to be entered or to hold progress, and stays so until the
// progress is deleted or the state reset.
bool SaveSystem::FirstEntry() {
  Install();
  if (IsNotFirstEntry) {
    _firstStart = false;
    return false;
  }
  if (loadedHoldings_) {
    // A save that holds progress is never replaced by a starting inventory, whatever its flag
    // says: it is kept, and marked as entered.
    Console::Warning(
        "SaveSystem: the save holds items or coins but is not marked as entered before; it is kept as it is and "
        "marked, not reset as a first start");
    // Saved with the flag, so the next start takes the ordinary path above and does not warn
    // again.
    IsNotFirstEntry = true;
    _firstStart = false;
    Save();
    return false;
  }
  Inventory::StartUp();
  // Must be set before Save, or the file would still say that the game was never entered and the
  // next start would come here again.
  IsNotFirstEntry = true;
  // Written with the build's version: a save left at 0 would look outdated to the next
  // start, which would rebuild every item and abandon the run.
  Version = VersionData::Current().Version;
  Save();
  return _firstStart;
}

void SaveSystem::SetMaxStage(int stage) {
  if (stage > maxStage) maxStage = stage;
}

// Changes memory only; the payment counts after a restart once Save has written it. Taking the
// larger number keeps a late call for run 5 from undoing run 7.
void SaveSystem::MarkRunPaid(int runID) { LastPaidRunID = std::max(LastPaidRunID, runID); }

// Keeps a run from being paid twice when its snapshot outlived the save that paid it.
// LastPaidRunID must already be loaded, and true means that the snapshot was deleted.
bool SaveSystem::DiscardPaidSnapshot() {
  if (!Prefs::HasKey(TempSaveKey)) return false;
  TempSaveObject record;
  std::string error;
  // A snapshot that cannot be read has no run number to compare, so it is left where it is.
  if (Read(Prefs::GetString(TempSaveKey), record, error) != SaveJson::ReadResult::Record) return false;
  // With run 7 paid last, snapshots 7 and 6 are discarded and 8 is kept. Number 0 proves nothing
  // and is kept too.
  if (record.RunID == 0 || record.RunID > LastPaidRunID) return false;
  Console::Warning(fmt::format(
      "The run snapshot of run {} is discarded: the save has paid that run already (the last paid run is {})",
      record.RunID, LastPaidRunID));
  Prefs::DeleteKey(TempSaveKey);
  Prefs::Save();  // a failure is reported by the store
  return true;
}

// Gives Inventory the function through which it can ask for a save. Calling it again only sets the
// same pointer.
void SaveSystem::Install() { Inventory::WriteSave = &SaveSystem::Save; }

// Puts the static fields back to their values before a load. The files and the inventory are not
// touched, but a text still waiting in readCopy_ is dropped.
void SaveSystem::ResetState() {
  Install();
  _firstStart = true;
  IsLoaded = false;
  maxStage = 0;
  IsNotFirstEntry = false;
  Version = 0;
  LastPaidRunID = 0;
  loadedHoldings_ = false;
  writeBlocked_ = false;
  fileChecked_ = false;
  lastSaveFailed_ = false;
  readCopy_.reset();
}

// Exports the save file as it stands on disk, so progress not yet saved is not included. The
// target is written only after ProgressFile::Write has accepted the save and the snapshot.
ProgressFile::Result SaveSystem::ExportProgress(const std::string& path, const ProgressFile::RunRules& rules) {
  using Refusal = ProgressFile::Refusal;
  const std::string savePath = FilePath();
  std::string saveText;
  std::string error;
  if (SAVE_FOLDER().empty()) return {Refusal::Unreadable, "no data folder is open"};
  if (!FileAccess::Exists(savePath)) return {Refusal::Unreadable, "there is no saved progress to export yet"};
  if (!FileAccess::ReadText(savePath, saveText, error, SerializerSettingsFull.maxTextBytes)) {
    return {Refusal::Unreadable, savePath + ": " + error};
  }
  std::optional<std::string> snapshot;
  if (Prefs::HasKey(TempSaveKey)) snapshot = Prefs::GetString(TempSaveKey);
  std::string text;
  ProgressFile::Result written = ProgressFile::Write(saveText, snapshot, rules, text);
  if (!written.Ok()) return written;
  if (!FileAccess::WriteTextAtomic(path, text, error)) return {Refusal::Unreadable, error};
  return written;
}

// Replaces the stored progress but not the one in memory. ReadAgain has to follow before the next
// Save, which would otherwise write the old inventory over the imported file.
ProgressFile::Result SaveSystem::ImportProgress(const ProgressFile::Contents& contents, std::string& keptAs) {
  using Refusal = ProgressFile::Refusal;
  keptAs.clear();
  const std::string folder = SAVE_FOLDER();
  if (folder.empty()) return {Refusal::Unreadable, "no data folder is open"};
  const std::string savePath = FilePath();
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));

  // The progress replaced is kept first: as an export when it reads, else as the bytes it holds.
  std::optional<std::string> oldSnapshot;
  if (Prefs::HasKey(TempSaveKey)) oldSnapshot = Prefs::GetString(TempSaveKey);
  std::string oldSave;
  std::string error;
  if (FileAccess::Exists(savePath)) {
    if (!FileAccess::ReadText(savePath, oldSave, error, SerializerSettingsFull.maxTextBytes)) {
      return {Refusal::Unreadable, "the progress to replace cannot be kept aside: " + error};
    }
    // Bounds do not matter here: what is kept is whatever the folder held.
    const ProgressFile::RunRules keepAll{[](const TempSaveObject&, std::string&) { return true; }, INT_MAX};
    std::string packed;
    std::string aside;
    if (ProgressFile::Write(oldSave, oldSnapshot, keepAll, packed).Ok()) {
      aside = FileAccess::Join(folder, ProgressFile::FileName(now, ProgressFile::kBeforeImport));
      // The time was taken once at the top, so a second import within the same second differs only
      // by the count, starting at "-2".
      for (int n = 2; FileAccess::Exists(aside); ++n) {
        aside = FileAccess::Join(folder,
                                 ProgressFile::FileName(now, ProgressFile::kBeforeImport + ("-" + std::to_string(n))));
      }
    } else if (!oldSave.empty() && oldSave != "null") {
      // A save that does not read (or holds what an export may not) is kept byte for byte.
      packed = oldSave;
      aside = UnusedStampedName(savePath + ".before-import-");
    }
    // The name stays empty when the old file is empty or null and cannot be packed: there is
    // nothing to keep, and the import goes on. If a copy is due but fails, the import stops with
    // the old progress untouched.
    if (!aside.empty() && !FileAccess::WriteTextAtomic(aside, packed, error)) {
      return {Refusal::Unreadable, "the progress to replace cannot be kept aside: " + error};
    }
    keptAs = aside;
  }

  // No moment has the new save beside the old run: the run goes first, then the save, then
  // the new run. A failure before the save is written puts the old run back.
  Prefs::DeleteKey(TempSaveKey);
  std::string failure;
  // The removal must reach the disk before the save is written; otherwise a stop in between could
  // leave the old run beside the new save.
  if (!Prefs::Save()) {
    failure = "the preferences could not be written";
  } else if (!FileAccess::WriteTextAtomic(savePath, contents.save, error)) {
    failure = "the save could not be written: " + error;
  }
  if (!failure.empty()) {
    if (oldSnapshot) Prefs::SetString(TempSaveKey, *oldSnapshot);
    Prefs::Save();
    return {Refusal::Unreadable, failure};
  }
  // The guards spoke of the file just replaced: the new one may be overwritten, and a text from
  // before a repair no longer belongs to it.
  fileChecked_ = true;
  writeBlocked_ = false;
  readCopy_.reset();
  if (contents.snapshot) {
    Prefs::SetString(TempSaveKey, *contents.snapshot);
    if (!Prefs::Save()) {
      // The save is already in place, so this does not count as a refusal; the message only tells
      // that the run was lost.
      return {ProgressFile::Refusal::None,
              "the save was imported but its run in progress could not be stored; the next run starts afresh"};
    }
  }
  Console::Info(fmt::format("SaveSystem: progress imported ({} coins, best stage {}, {} item(s)){}", contents.Coins(),
                            contents.BestStage(), contents.ItemCount(),
                            keptAs.empty() ? std::string() : "; the progress it replaced is kept as " + keptAs));
  return {};
}

// Makes memory follow the files again after they were replaced. ResetState has to come before
// Load, which returns at once while IsLoaded is set. The inventory is emptied first because Load
// leaves it as it is when the file holds no record.
void SaveSystem::ReadAgain() {
  Inventory::RemoveAllForce();
  Inventory::LoadCoins(0);
  Inventory::_equipment.reset();
  ResetState();
  Load(false);
}
