/*
 * Turns JSON into weapon and ammunition templates and keeps one cached result per kind. Load looks
 * in cache_, then reads the resource and hands it to FromJson, and falls back on BuiltIn when that
 * gives nothing. The small readers in the first unnamed namespace report a bad field by throwing;
 * FromJson catches that and turns it into a null result with a reason, so a half-read template
 * does not get out. Load returns plain pointers into cache_, which stay good until Install or
 * Clear drops the entry.
 */
#include "game/items/ItemTemplates.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/DataReader.h"
#include "engine/resources/Resources.h"
#include "game/foundation/GameAssets.h"
#include "game/items/AmmoData.h"
#include "game/items/ItemBounds.h"
#include "game/items/WeaponData.h"

namespace {

using nlohmann::json;

// Enumeration values in templates may be written by name or by number.
template <NamedEnum T>
T ReadEnum(const json& value, const char* what) {
  // A name must match an entry exactly, capitals included.
  if (value.is_string()) {
    const auto name = value.get<std::string>();
    for (const auto& [v, n] : EnumTraits<T>::entries) {
      if (name == n) return v;
    }
    throw std::runtime_error(std::string("unknown ") + what + " '" + name + "'");
  }
  // A number is accepted only if it is a defined value of the enumeration; otherwise it drops to
  // the error below, as do fractions, lists and null.
  if (value.is_number_integer()) {
    const T v = static_cast<T>(value.get<int>());
    if (EnumIsDefined(v)) return v;
  }
  throw std::runtime_error(std::string("bad ") + what + " " + value.dump());
}

// Copies one optional field into out. An absent key leaves out as it was, so the template class's
// own default stands; a key that is present with the wrong type throws instead of being converted.
template <class T>
void Read(const json& object, const char* name, T& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  // bool has to be tested before the integral branch, because is_integral_v is true for bool as
  // well.
  if constexpr (std::is_same_v<T, bool>) {
    if (!found->is_boolean()) throw std::runtime_error(std::string(name) + " must be true or false");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!found->is_string()) throw std::runtime_error(std::string(name) + " must be a text");
  } else if constexpr (std::is_integral_v<T>) {
    if (!found->is_number_integer()) throw std::runtime_error(std::string(name) + " must be a whole number");
    // The range is tested in 64 bits before the narrowing get below, which would otherwise cut the
    // value silently: 3000000000 for an int is refused. Unsigned values are compared as unsigned,
    // since one above the int64 maximum would turn negative in the signed test.
    const bool fits = found->is_number_unsigned()
                          ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : found->get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                found->get<std::int64_t>() <= std::numeric_limits<T>::max();
    if (!fits) throw std::runtime_error(std::string(name) + " is out of range: " + found->dump());
  } else {
    if (!found->is_number()) throw std::runtime_error(std::string(name) + " must be a number");
    if constexpr (std::is_floating_point_v<T>) {
      // Read as a double first, so that a number such as 1e300, fine as a double but too large for
      // a float, is refused rather than converted.
      const double v = found->get<double>();
      if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
        throw std::runtime_error(std::string(name) + " is out of range: " + found->dump());
      }
    }
  }
  out = found->get<T>();
}

// A picture named by a template must be a file inside the assets folder.
void CheckArt(const char* name, const std::string& path) {
  // An empty path means that no picture is named and is accepted.
  if (!path.empty() && !Resources::IsSafePath(path)) {
    throw std::runtime_error(std::string(name) + " \"" + path + "\" is not a path inside the assets folder");
  }
}

// A number read from a template that must lie in [min, max].
template <class T>
void Check(const char* name, T value, T min, T max) {
  // Written as a negated "inside" test so that NaN, which fails every comparison, is refused too.
  if (!(value >= min && value <= max)) {
    throw std::runtime_error(std::string(name) + " must be between " + std::to_string(min) + " and " +
                             std::to_string(max));
  }
}

// An absent point keeps its default; one that is present must hold exactly two numbers.
void ReadPoint(const json& object, const char* name, std::array<float, 2>& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number()) {
    throw std::runtime_error(std::string(name) + " must be [x, y]");
  }
  out = {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

// Reads the fields that both template classes share; FromJson calls it before the fields of the
// class itself.
void ReadBase(const json& j, ScriptableItem& item) {
  Read(j, "titleName", item.titleName);
  Read(j, "iconItem", item.iconItem);
  CheckArt("iconItem", item.iconItem);
  Read(j, "AlloweRandomActiveFeatures", item.AlloweRandomActiveFeatures);
  Read(j, "LevelModifer", item.LevelModifer);
  if (auto slots = j.find("FeaturesData"); slots != j.end()) {
    if (!slots->is_array()) throw std::runtime_error("FeaturesData must be a list");
    for (const json& s : *slots) {
      // Type is required, while a slot without ReqiredQuality keeps the default of FeaturesData.
      // Slots are appended in the order of the list.
      if (!s.is_object() || !s.contains("Type")) throw std::runtime_error("a feature slot needs a Type");
      FeaturesData slot;
      slot.Type = ReadEnum<Features>(s["Type"], "feature");
      if (s.contains("ReqiredQuality")) slot.ReqiredQuality = ReadEnum<ItemQuality>(s["ReqiredQuality"], "quality");
      item.FeaturesData.push_back(slot);
    }
  }
}

}  // namespace

std::unique_ptr<ScriptableItem> ItemTemplates::Parse(const std::string& text, std::string& error) {
  json data;
  // Text that is not JSON ends here; JSON of the wrong shape is refused by FromJson.
  if (!DataReader::Parse(text, "the template", data, error)) return nullptr;
  return FromJson(data, error);
}

std::unique_ptr<ScriptableItem> ItemTemplates::FromJson(const nlohmann::json& j, std::string& error) {
  // The try spans the whole build, so a throw from any reader or from the JSON library ends in the
  // one handler below, and unwinding frees the unfinished template.
  try {
    if (!j.is_object()) throw std::runtime_error("a template is a JSON object");
    std::string kind;
    // A missing class leaves kind empty, which matches neither branch and reaches the throw after
    // them.
    Read(j, "class", kind);
    if (kind == "WeaponData") {
      auto w = std::make_unique<WeaponData>();
      ReadBase(j, *w);
      Read(j, "SemiAutomatic", w->SemiAutomatic);
      Read(j, "CritChance", w->CritChance);
      Read(j, "CritDamage", w->CritDamage);
      Read(j, "DamageMax", w->DamageMax);
      Read(j, "DamageMin", w->DamageMin);
      Read(j, "WeaponReload", w->WeaponReload);
      Read(j, "BolletCount", w->BolletCount);
      Read(j, "shotReload", w->shotReload);
      Read(j, "pose", w->pose);
      Read(j, "Tooltip", w->Tooltip);
      Read(j, "Sound", w->Sound);
      Read(j, "Magasine", w->Magasine);
      // Gun may be left out as a whole, and so may each of its fields; the defaults then remain.
      if (auto gun = j.find("Gun"); gun != j.end()) {
        if (!gun->is_object()) throw std::runtime_error("Gun must be an object");
        Read(*gun, "art", w->Gun.art);
        Read(*gun, "length", w->Gun.length);
        Read(*gun, "rifle", w->Gun.rifle);
        ReadPoint(*gun, "grip", w->Gun.grip);
        ReadPoint(*gun, "gunPoint", w->Gun.gunPoint);
        ReadPoint(*gun, "shellPoint", w->Gun.shellPoint);
      }
      // Generous bounds, far beyond any real weapon, that keep every stat sum in range.
      using B = ItemBounds;
      // The checks run after all the reads, so they cover the defaults of absent fields as well as
      // the values from the JSON.
      Check("DamageMin", w->DamageMin, 0, B::kMaxDamage);
      Check("DamageMax", w->DamageMax, 0, B::kMaxDamage);
      Check("BolletCount", w->BolletCount, B::kMinMagazine, B::kMaxMagazine);
      Check("shotReload", w->shotReload, B::kMinShotSeconds, B::kMaxSeconds);
      Check("WeaponReload", w->WeaponReload, 0.0f, B::kMaxSeconds);
      Check("CritChance", w->CritChance, 0.0f, B::kMaxCritChance);
      Check("CritDamage", w->CritDamage, 0.0f, B::kMaxMultiplier);
      Check("LevelModifer", w->LevelModifer, 0.0f, B::kMaxMultiplier);
      Check("Gun.length", w->Gun.length, 0.0f, 100.0f);
      CheckArt("Gun.art", w->Gun.art);
      // Each damage value has passed its own range by now, but a pair such as 18 and 11 would
      // still be reversed. ItemBounds asks the same order of a finished item's stats.
      if (w->DamageMin > w->DamageMax) throw std::runtime_error("DamageMin is above DamageMax");
      if (w->BolletCount < 1 || !(w->shotReload > 0.0f) || w->WeaponReload < 0.0f) {
        throw std::runtime_error("a weapon needs a magazine of 1 or more and a positive shotReload");
      }
      // The derived figures are worked out last, from fields that have passed the checks. Whatever
      // changes those fields must come before these calls.
      w->CalcDpsMax();
      w->CalcDpsMin();
      w->CalcDpsOneMagazMax();
      w->CalcDpsOneMagazMin();
      w->CalcDpsOneMagazAverage();
      return w;
    }
    if (kind == "AmmoData") {
      auto a = std::make_unique<AmmoData>();
      ReadBase(j, *a);
      Read(j, "Count", a->Count);
      Read(j, "DamageBonus", a->DamageBonus);
      Read(j, "CritDamageBonus", a->CritDamageBonus);
      Read(j, "CritChanceBonus", a->CritChanceBonus);
      Read(j, "Infinite", a->Infinite);
      Read(j, "VisualEffect", a->VisualEffect);
      // The same limit ItemBounds applies per level: a template Count of 10000 on an item of lvl 3
      // gives 30000, exactly the cap there.
      Check("Count", a->Count, 0, ItemBounds::kMaxAmmoCount);
      Check("DamageBonus", a->DamageBonus, -ItemBounds::kMaxBonus, ItemBounds::kMaxBonus);
      Check("CritDamageBonus", a->CritDamageBonus, -ItemBounds::kMaxBonus, ItemBounds::kMaxBonus);
      Check("CritChanceBonus", a->CritChanceBonus, -ItemBounds::kMaxBonus, ItemBounds::kMaxBonus);
      return a;
    }
    throw std::runtime_error("\"class\" must be WeaponData or AmmoData");
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

namespace {
// The shipped Items/Pistol.json and Items/StandartAmmo.json, with no art or pose files
// beyond the ones they name.
constexpr const char* kBuiltInPistol = R"({
  "class": "WeaponData", "titleName": "Pistol", "Tooltip": "A steady sidearm with a deep magazine.",
  "DamageMin": 11, "DamageMax": 18, "BolletCount": 12, "WeaponReload": 1.5, "shotReload": 0.25,
  "CritChance": 0.05, "CritDamage": 1.75, "LevelModifer": 1.0, "SemiAutomatic": true,
  "FeaturesData": [{"Type": "PassWeapAddHolder", "ReqiredQuality": "common"}],
  "AlloweRandomActiveFeatures": true, "Sound": "PistolShot", "Magasine": "Magas",
  "Gun": {"art": "Art/Weapons/Pistol.svg", "length": 0.28, "grip": [36, 58], "gunPoint": [118, 31],
          "shellPoint": [62, 21], "rifle": false},
  "pose": "Items/Poses/Pistol.json"})";
constexpr const char* kBuiltInStandartAmmo = R"({
  "class": "AmmoData", "titleName": "StandartAmmo", "Tooltip": "Standard rounds. They never run out.",
  "iconItem": "Art/Ammo/StandartAmmo.svg", "Count": 1, "Infinite": true, "DamageBonus": 0,
  "CritDamageBonus": 0, "CritChanceBonus": 0, "FeaturesData": [], "AlloweRandomActiveFeatures": false,
  "VisualEffect": ""})";
}  // namespace

// Goes through the same Parse as any other text, so the built-in copies must keep to the same
// bounds; a text that broke them would give null, with its reason dropped. Each call builds a new
// object that the caller owns.
std::unique_ptr<ScriptableItem> ItemTemplates::BuiltIn(ItemType type) {
  const char* text = type == ItemType::Pistol         ? kBuiltInPistol
                     : type == ItemType::StandartAmmo ? kBuiltInStandartAmmo
                                                      : nullptr;
  if (text == nullptr) return nullptr;
  std::string error;
  return Parse(text, error);
}

const ScriptableItem* ItemTemplates::Load(ItemType type) {
  // A cached null counts as found, so a kind that failed once is neither read nor logged again
  // until Clear or Install changes its entry.
  if (auto found = cache_.find(type); found != cache_.end()) return found->second.get();
  const std::string name = EnumName(type);
  const std::string path = "Items/" + name;
  std::unique_ptr<ScriptableItem> item;
  const nlohmann::json& data = Resources::LoadJson(path);
  // Null data is reported as a missing resource; data that is there but refused by FromJson gets
  // its own message with the reason.
  if (data.is_null()) {
    Console::Error("LoadPrefab => GameAssets/" + name + "  is Null");
  } else {
    std::string error;
    item = FromJson(data, error);
    if (!item) Console::Error("Item template " + Resources::AssetPath(path + ".json") + " is unreadable: " + error);
  }
  // The assignment inside the condition is intended: BuiltIn is asked only when the file gave no
  // template, and the message appears only when it had one to offer.
  if (!item && (item = BuiltIn(type))) {
    Console::Error("Item template " + path + ": the built-in " + name + " stands in for the file");
  }
  // Taken before the move, which leaves item empty. The object itself stays at the same address,
  // so the pointer remains valid once cache_ owns it.
  const ScriptableItem* result = item.get();
  cache_[type] = std::move(item);
  return result;
}

// Destroys the template held for this kind, so pointers that Load returned for it earlier must no
// longer be used. Installing null makes Load answer null without looking for the file.
void ItemTemplates::Install(ItemType type, std::unique_ptr<ScriptableItem> item) { cache_[type] = std::move(item); }

// Every pointer handed out by Load ends here; the next request for a kind reads its resource
// again.
void ItemTemplates::Clear() { cache_.clear(); }

namespace {
// The scene catalogue names its weapons by kind; the templates behind the names are ours.
// Installed as soon as the program holds the item templates, before any scene is built.
const WeaponData* CatalogueWeapon(ItemType type) { return dynamic_cast<const WeaponData*>(ItemTemplates::Load(type)); }
// The comma expression does the work: initialising the constant first stores the function pointer,
// then yields true. The function answers null for a kind whose template is absent or is not a
// WeaponData.
[[maybe_unused]] const bool kCatalogueWeaponsInstalled = (GameAssets::WeaponTemplate = &CatalogueWeapon, true);
}  // namespace
