/*
 * Turns the progress stored in a data folder into indented JSON for a person to read. Build works
 * from the files in the folder it is given: the save goes through SaveSystem::Inspect, the run
 * snapshot through Prefs::ParseFileText and then SaveJson::Read, and small helpers turn items,
 * slots and floats into JSON nodes. Nodes are ordered_json, so members print in the order they are
 * added. The first thing that cannot be read ends the build with a reason that names the path.
 */
#include "game/persistence/SaveReport.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/LogText.h"
#include "engine/io/FileAccess.h"
#include "engine/prefs/Prefs.h"
#include "game/items/AmmoItem.h"
#include "game/items/ItemBounds.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float.
Json Number(float v) {
  // JSON has no NaN or infinity, and the words fmt prints for them would make the parse below
  // throw.
  if (!std::isfinite(v)) return nullptr;
  // Going through text avoids the widening to double: 0.1f stored directly would print as
  // 0.10000000149011612, while parsing "0.1" prints 0.1.
  return Json::parse(fmt::format("{}", v));
}

Json Slots(const std::vector<FeaturesData>& slots) {
  // Made an array at once, so that no slots print as [] and not as null.
  Json list = Json::array();
  for (const FeaturesData& s : slots) {
    list.push_back(
        {{"feature", EnumName(s.Type)}, {"quality", EnumName(s.ReqiredQuality)}, {"passive", s.isPassive()}});
  }
  return list;
}

// The dynamic type picks the class name and the stats to print. An item that is neither weapon nor
// ammunition gets no "class", and its "stats" stay null.
Json Item(const IItem& item) {
  Json j;
  j["id"] = item.ID;
  j["kind"] = EnumName(item.IType);
  Json stats;
  if (const auto* w = dynamic_cast<const WeaponItem*>(&item)) {
    j["class"] = "weapon";
    const WeaponStats& s = w->Stats;
    stats = {{"MinDamage", s.MinDamage},
             {"MaxDamage", s.MaxDamage},
             {"ReloadTime", Number(s.ReloadTime)},
             {"bulletCount", s.bulletCount},
             {"shotReload", Number(s.shotReload)},
             {"criticalСhance", Number(s.criticalСhance)},
             {"criticalDamage", Number(s.criticalDamage)},
             {"UpgradeAdd", s.UpgradeAdd}};
    // Left out when empty, so a Name in the report means that the item carries one of its own.
    if (!s.Name.empty()) stats["Name"] = s.Name;
    if (!s.Tooltip.empty()) stats["Tooltip"] = s.Tooltip;
  } else if (const auto* a = dynamic_cast<const AmmoItem*>(&item)) {
    j["class"] = "ammunition";
    const AmmoStats& s = a->Stats;
    stats = {{"Count", s.Count},
             {"Infinite", s.Infinite},
             {"DamageBonus", Number(s.DamageBonus)},
             {"CritDamageBonus", Number(s.CritDamageBonus)},
             {"CritChanceBonus", Number(s.CritChanceBonus)},
             {"UpgradeAdd", s.UpgradeAdd}};
    if (!s.Name.empty()) stats["Name"] = s.Name;
    if (!s.Tooltip.empty()) stats["Tooltip"] = s.Tooltip;
  }
  j["quality"] = EnumName(item.IQuality);
  j["level"] = item.lvl;
  j["maxLevel"] = item.MaxLvl;
  j["stack"] = item.amountInStack;
  j["new"] = item.itsNew;
  j["equipped"] = item.isEquiped;
  j["stats"] = stats;
  j["availableFeatures"] = Slots(item.AvailableFeatures);
  j["nextFeatures"] = Slots(item.NextFeatures);
  std::string reason;
  // The item is only described here: its values stay as the file gave them, and the reason is
  // added beside them.
  if (!ItemBounds::Check(item, reason)) j["outOfBounds"] = reason + "; a load rebuilds its stats from its template";
  return j;
}

// Keeps an absent list apart from an empty one: null for the first, [] for the second.
Json Items(const std::shared_ptr<ItemList>& items) {
  if (!items) return nullptr;
  Json list = Json::array();
  for (const auto& item : *items) list.push_back(Item(*item));
  return list;
}

}  // namespace

// The text is assigned only after both sources were read, so a false return leaves it as the
// caller had it. Bytes that are not valid UTF-8 are replaced in the output; with the default
// handler dump would throw on them.
bool SaveReport::Build(const std::string& folder, std::string& text, std::string& error) {
  Json report;
  report["dataFolder"] = folder;
  // A folder that does not exist holds nothing yet; a file in its place is a wrong argument.
  if (FileAccess::Occupied(folder) && !FileAccess::IsFolder(folder)) {
    error = folder + " is not a folder";
    return false;
  }

  const std::string savePath = FileAccess::Join(folder, "saveFile.json");
  std::optional<SaveObject> save;
  // A missing file and one holding the JSON null both succeed with no record, and both end as
  // "save": null.
  if (!SaveSystem::Inspect(savePath, save, error)) {
    error = savePath + ": " + error;
    return false;
  }
  if (save) {
    const SaveObject& s = *save;
    report["save"] = {{"file", savePath},
                      {"coins", s.PersistentGoldAmount},
                      {"bestStage", s.MaxStage},
                      {"isNotFirstEntry", s.IsNotFirstEntry},
                      {"version", s.Version},
                      {"lastPaidRun", s.LastPaidRunID},
                      {"equippedWeaponId", s.EquippedWeaponID},
                      {"equippedAmmoId", s.EquippedAmmoID},
                      {"items", Items(s.Persistent_weapons)}};
  } else {
    report["save"] = nullptr;
  }

  // The run snapshot is one text value in the preference store's file.
  const std::string prefsPath = FileAccess::Join(folder, Prefs::kFileName);
  // Set before any reading, so that a missing preference file, a missing key and a snapshot text
  // of null all report null.
  report["snapshot"] = nullptr;
  if (FileAccess::Exists(prefsPath)) {
    std::string prefsText;
    if (!FileAccess::ReadText(prefsPath, prefsText, error, Prefs::kMaxFileBytes)) {
      error = prefsPath + ": " + error;
      return false;
    }
    nlohmann::json prefs;
    std::string damage;
    if (!Prefs::ParseFileText(prefsText, prefs, damage)) {
      error = prefsPath + ": " + damage;
      return false;
    }
    if (auto found = prefs.find(SaveSystem::TempSaveKey); found != prefs.end()) {
      // Checked first because get<std::string>() throws on any other kind of value.
      if (!found->is_string()) {
        error = prefsPath + ": " + SaveSystem::TempSaveKey + " is not a text";
        return false;
      }
      TempSaveObject snap;
      std::string readError;
      const auto result =
          SaveJson::Read(found->get<std::string>(), snap, readError, SaveSystem::SerializerSettingsFull);
      if (result == SaveJson::ReadResult::Error) {
        error = prefsPath + ": the run snapshot " + SaveSystem::TempSaveKey + " cannot be read: " + readError;
        return false;
      }
      if (result == SaveJson::ReadResult::Record) {
        // As with the items, null means that the snapshot has no such list, and [] that the list
        // is empty.
        Json perks = nullptr;
        if (snap.Perks) {
          perks = Json::array();
          for (const Perk& p : *snap.Perks) perks.push_back(EnumName(p.perkTipe));
        }
        Json completed = nullptr;
        if (snap.Temp_compleated) {
          completed = Json::array();
          for (bool b : *snap.Temp_compleated) completed.push_back(b);
        }
        report["snapshot"] = {{"run", snap.RunID},
                              {"stage", snap.Temp_stage},
                              {"wall", {{"hp", snap.Temp_BarrikadeHP}, {"maxHp", snap.Temp_BarrikadeMaxHP}}},
                              {"gold", snap.Temp_GoldAmount},
                              {"firstDeath", snap.FirstDeath},
                              {"completed", completed},
                              {"items", Items(snap.Temp_items)},
                              {"perks", perks}};
      }
    }
  }
  // Texts from the files may hold characters a terminal acts on: they are written escaped.
  text = LogText::SafeJson(report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + "\n";
  return true;
}
