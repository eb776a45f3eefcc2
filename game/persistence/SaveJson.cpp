#include "game/persistence/SaveJson.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/items/AmmoItem.h"
#include "game/items/WeaponItem.h"

namespace {

using nlohmann::json;

// Type names. The module name follows every class name.
std::string TypeName(const char* cls) { return std::string(cls) + ", " + SaveJson::Module; }
const std::string kSaveObject = TypeName("SaveSystem+SaveObject");
const std::string kTempSaveObject = TypeName("HoldvaneGameManager+TempSaveObject");
const std::string kWeaponItem = TypeName("Items.WeaponItem");
const std::string kAmmoItem = TypeName("Items.AmmoItem");
const std::string kWeaponStats = TypeName("Items.WeaponStats");
const std::string kAmmoStats = TypeName("Items.AmmoStats");
const std::string kFeaturesData = TypeName("Items.FeaturesData");
const std::string kPerk = TypeName("Perk");
const std::string kItemList = TypeName("List<Items.IItem>");
const std::string kFeatureList = TypeName("List<Items.FeaturesData>");
const std::string kBoolList = TypeName("List<bool>");
const std::string kPerkList = TypeName("List<Perk>");
const std::string kAmmoStock = TypeName("AmmoStock");
const std::string kAmmoStockList = TypeName("List<AmmoStock>");

const char* const kCritChance = "criticalСhance";

// ---------------------------------------------------------------- writing

// A compact JSON writer that leaves out members equal to their default.
class Out {
 public:
  std::string text;

  void BeginObject(const std::string& type) {
    Separator();
    text += "{\"$type\":";
    Quoted(type);
    first_.push_back(false);
  }
  void EndObject() {
    text += '}';
    first_.pop_back();
  }
  // A list: {"$type": type, "$values": [ ... ]}; end with EndList.
  void BeginList(const char* key, const std::string& type) {
    Key(key);
    BeginObject(type);
    Key("$values");
    Separator();  // takes the pending value slot of "$values"
    text += '[';
    first_.push_back(true);
  }
  void EndList() {
    text += ']';
    first_.pop_back();
    EndObject();
  }
  void Key(const char* key) {
    Separator();
    Quoted(key);
    text += ':';
    pendingValue_ = true;
  }
  void Int(const char* key, long long v) {
    if (v == 0) return;
    Key(key);
    pendingValue_ = false;
    text += std::to_string(v);
  }
  void Float(const char* key, float v) {
    if (v == 0.0f || !std::isfinite(v)) return;  // non-finite values have no JSON form
    Key(key);
    pendingValue_ = false;
    std::string number = fmt::format("{}", v);
    if (number.find_first_of(".e") == std::string::npos) number += ".0";
    text += number;
  }
  void Bool(const char* key, bool v) {
    if (!v) return;
    Key(key);
    pendingValue_ = false;
    text += "true";
  }
  void String(const char* key, const std::string& v) {
    if (v.empty()) return;
    Key(key);
    pendingValue_ = false;
    Quoted(v);
  }
  void BoolElement(bool v) {
    Separator();
    text += v ? "true" : "false";
  }

 private:
  void Separator() {
    if (pendingValue_) {
      pendingValue_ = false;
      return;
    }
    if (first_.empty()) return;
    if (first_.back()) {
      first_.back() = false;
    } else {
      text += ',';
    }
  }
  void Quoted(const std::string& s) {
    text += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"':
          text += "\\\"";
          break;
        case '\\':
          text += "\\\\";
          break;
        case '\n':
          text += "\\n";
          break;
        case '\r':
          text += "\\r";
          break;
        case '\t':
          text += "\\t";
          break;
        default:
          if (c < 0x20) {
            text += fmt::format("\\u{:04x}", c);
          } else {
            text += static_cast<char>(c);
          }
      }
    }
    text += '"';
  }
  std::vector<bool> first_;  // per open object/array: no member written yet
  bool pendingValue_ = false;
};

void WriteSlots(Out& out, const char* key, const std::vector<FeaturesData>& slots) {
  out.BeginList(key, kFeatureList);
  for (const FeaturesData& s : slots) {
    out.BeginObject(kFeaturesData);
    out.Int("Type", static_cast<int>(s.Type));
    out.Int("ReqiredQuality", static_cast<int>(s.ReqiredQuality));
    out.Bool("isPassive", s.isPassive());
    out.EndObject();
  }
  out.EndList();
}

// A stats record is a value: one equal to the default record is left out like any other
// default member (an absent "Stats" reads back as the default record).
bool IsDefault(float v) { return v == 0.0f || !std::isfinite(v); }
bool IsDefault(const WeaponStats& s) {
  return s.MaxDamage == 0 && s.MinDamage == 0 && IsDefault(s.ReloadTime) && s.bulletCount == 0 &&
         IsDefault(s.shotReload) && IsDefault(s.criticalСhance) && IsDefault(s.criticalDamage) && s.Name.empty() &&
         s.Tooltip.empty() && s.UpgradeAdd == 0;
}
bool IsDefault(const AmmoStats& s) {
  return s.Name.empty() && s.Tooltip.empty() && s.Count == 0 && !s.Infinite && IsDefault(s.DamageBonus) &&
         IsDefault(s.CritDamageBonus) && IsDefault(s.CritChanceBonus) && s.UpgradeAdd == 0;
}

void WriteStats(Out& out, const WeaponStats& s) {
  if (IsDefault(s)) return;
  out.Key("Stats");
  out.BeginObject(kWeaponStats);
  out.Int("MaxDamage", s.MaxDamage);
  out.Int("MinDamage", s.MinDamage);
  out.Float("ReloadTime", s.ReloadTime);
  out.Int("bulletCount", s.bulletCount);
  out.Float("shotReload", s.shotReload);
  out.Float(kCritChance, s.criticalСhance);
  out.Float("criticalDamage", s.criticalDamage);
  out.String("Name", s.Name);
  out.String("Tooltip", s.Tooltip);
  out.Int("UpgradeAdd", s.UpgradeAdd);
  out.EndObject();
}

void WriteStats(Out& out, const AmmoStats& s) {
  if (IsDefault(s)) return;
  out.Key("Stats");
  out.BeginObject(kAmmoStats);
  out.String("Name", s.Name);
  out.String("Tooltip", s.Tooltip);
  out.Int("Count", s.Count);
  out.Bool("Infinite", s.Infinite);
  out.Float("DamageBonus", s.DamageBonus);
  out.Float("CritDamageBonus", s.CritDamageBonus);
  out.Float("CritChanceBonus", s.CritChanceBonus);
  out.Int("UpgradeAdd", s.UpgradeAdd);
  out.EndObject();
}

void WriteItem(Out& out, const IItem& item) {
  const auto* weapon = dynamic_cast<const WeaponItem*>(&item);
  const auto* ammo = dynamic_cast<const AmmoItem*>(&item);
  if (weapon == nullptr && ammo == nullptr) throw std::logic_error("an item that is neither weapon nor ammunition");
  out.BeginObject(weapon != nullptr ? kWeaponItem : kAmmoItem);
  out.Int("ID", item.ID);
  if (weapon != nullptr) {
    WriteStats(out, weapon->Stats);
  } else {
    WriteStats(out, ammo->Stats);
  }
  out.Bool("itsNew", item.itsNew);
  out.Bool("isEquiped", item.isEquiped);
  WriteSlots(out, "AvailableFeatures", item.AvailableFeatures);
  WriteSlots(out, "NextFeatures", item.NextFeatures);
  out.Int("lvl", item.lvl);
  out.Int("MaxLvl", item.MaxLvl);
  out.Int("amountInStack", item.amountInStack);
  out.Bool("HaveStack", item.HaveStack());
  out.Int("IType", static_cast<int>(item.IType));
  out.Int("IQuality", static_cast<int>(item.IQuality));
  out.EndObject();
}

void WriteItems(Out& out, const char* key, const std::shared_ptr<ItemList>& items) {
  if (!items) return;
  out.BeginList(key, kItemList);
  for (const auto& item : *items) {
    if (item) WriteItem(out, *item);
  }
  out.EndList();
}

// ---------------------------------------------------------------- reading

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class In {
 public:
  explicit In(const SaveJson::Limits& limits) : limits_(limits) {}

  // An object of the expected class; "$type", when present, must name it.
  const json& Object(const json& value, const std::string& type, const std::string& where) const {
    if (!value.is_object()) throw ReadError(where + " must be an object");
    CheckType(value, type, where);
    return value;
  }
  void CheckType(const json& object, const std::string& type, const std::string& where) const {
    auto found = object.find("$type");
    if (found == object.end()) return;
    if (!found->is_string() || found->get_ref<const std::string&>() != type) {
      throw ReadError(where + " has the type " + found->dump() + ", not \"" + type + "\"");
    }
  }
  // The elements of a list member; null when the member is absent or null.
  const json* List(const json& object, const char* key, const std::string& type, const std::string& where) const {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    const std::string at = where + "." + key;
    const json* values = &*found;
    if (found->is_object()) {
      CheckType(*found, type, at);
      auto v = found->find("$values");
      if (v == found->end()) throw ReadError(at + " has no \"$values\"");
      values = &*v;
    }
    if (!values->is_array()) throw ReadError(at + " must be a list");
    if (values->size() > limits_.maxListCount) {
      throw ReadError(fmt::format("{} has {} entries (at most {})", at, values->size(), limits_.maxListCount));
    }
    return values;
  }
  int Int(const json& object, const char* key, const std::string& where, long long lo = INT_MIN,
          long long hi = INT_MAX) const {
    auto found = object.find(key);
    if (found == object.end()) return 0;
    long long v = 0;
    if (found->is_number_unsigned()) {
      const auto u = found->get<unsigned long long>();
      if (u > static_cast<unsigned long long>(hi)) throw OutOfRange(where, key, found->dump());
      v = static_cast<long long>(u);
    } else if (found->is_number_integer()) {
      v = found->get<long long>();
    } else {
      throw ReadError(where + "." + key + " must be a whole number, not " + Kind(*found));
    }
    if (v < lo || v > hi) throw OutOfRange(where, key, found->dump());
    return static_cast<int>(v);
  }
  float Float(const json& object, const char* key, const std::string& where) const {
    auto found = object.find(key);
    if (found == object.end()) return 0.0f;
    if (!found->is_number()) throw ReadError(where + "." + key + " must be a number, not " + Kind(*found));
    const double d = found->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) throw OutOfRange(where, key, found->dump());
    return static_cast<float>(d);
  }
  bool Bool(const json& object, const char* key, const std::string& where) const {
    auto found = object.find(key);
    if (found == object.end()) return false;
    if (!found->is_boolean()) throw ReadError(where + "." + key + " must be true or false, not " + Kind(*found));
    return found->get<bool>();
  }
  std::string String(const json& object, const char* key, const std::string& where) const {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_string()) throw ReadError(where + "." + key + " must be a text, not " + Kind(*found));
    return found->get<std::string>();
  }
  template <NamedEnum T>
  T Enum(const json& object, const char* key, const std::string& where, T fallback) const {
    if (object.find(key) == object.end()) return fallback;
    const T v = static_cast<T>(Int(object, key, where));
    if (!EnumIsDefined(v)) throw ReadError(where + "." + key + " has no value " + object.at(key).dump());
    return v;
  }

  static std::string Kind(const json& v) { return v.type_name(); }

 private:
  static ReadError OutOfRange(const std::string& where, const char* key, const std::string& value) {
    return ReadError(where + "." + key + " is out of range: " + value);
  }
  const SaveJson::Limits& limits_;
};

std::vector<FeaturesData> ReadSlots(const In& in, const json& item, const char* key, const std::string& where) {
  std::vector<FeaturesData> slots;
  const json* values = in.List(item, key, kFeatureList, where);
  if (values == nullptr) return slots;
  slots.reserve(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) {
    const std::string at = fmt::format("{}.{}[{}]", where, key, i);
    const json& s = in.Object((*values)[i], kFeaturesData, at);
    FeaturesData slot;
    slot.Type = in.Enum(s, "Type", at, Features::StandartShoot);
    slot.ReqiredQuality = in.Enum(s, "ReqiredQuality", at, ItemQuality::common);
    slots.push_back(slot);
  }
  return slots;
}

void ReadStats(const In& in, const json& value, WeaponStats& s, const std::string& where) {
  if (value.is_null()) return;
  const json& o = in.Object(value, kWeaponStats, where);
  s.MaxDamage = in.Int(o, "MaxDamage", where);
  s.MinDamage = in.Int(o, "MinDamage", where);
  s.ReloadTime = in.Float(o, "ReloadTime", where);
  s.bulletCount = in.Int(o, "bulletCount", where);
  s.shotReload = in.Float(o, "shotReload", where);
  s.criticalСhance = in.Float(o, kCritChance, where);
  s.criticalDamage = in.Float(o, "criticalDamage", where);
  s.Name = in.String(o, "Name", where);
  s.Tooltip = in.String(o, "Tooltip", where);
  s.UpgradeAdd = in.Int(o, "UpgradeAdd", where);
}

void ReadStats(const In& in, const json& value, AmmoStats& s, const std::string& where) {
  if (value.is_null()) return;
  const json& o = in.Object(value, kAmmoStats, where);
  s.Name = in.String(o, "Name", where);
  s.Tooltip = in.String(o, "Tooltip", where);
  s.Count = in.Int(o, "Count", where);
  s.Infinite = in.Bool(o, "Infinite", where);
  s.DamageBonus = in.Float(o, "DamageBonus", where);
  s.CritDamageBonus = in.Float(o, "CritDamageBonus", where);
  s.CritChanceBonus = in.Float(o, "CritChanceBonus", where);
  s.UpgradeAdd = in.Int(o, "UpgradeAdd", where);
}

std::shared_ptr<IItem> ReadItem(const In& in, const json& value, const std::string& where) {
  if (!value.is_object()) throw ReadError(where + " must be an item object, not " + In::Kind(value));
  auto type = value.find("$type");
  if (type == value.end() || !type->is_string()) throw ReadError(where + " has no \"$type\"");
  const std::string& name = type->get_ref<const std::string&>();
  std::shared_ptr<IItem> item;
  const json none;
  auto stats = value.find("Stats");
  const json& statsValue = stats == value.end() ? none : *stats;
  if (name == kWeaponItem) {
    auto weapon = std::make_shared<WeaponItem>();
    ReadStats(in, statsValue, weapon->Stats, where + ".Stats");
    item = weapon;
  } else if (name == kAmmoItem) {
    auto ammo = std::make_shared<AmmoItem>();
    ReadStats(in, statsValue, ammo->Stats, where + ".Stats");
    item = ammo;
  } else {
    throw ReadError(where + " has the type " + type->dump() + ", which is not an item");
  }
  item->ID = in.Int(value, "ID", where);
  item->itsNew = in.Bool(value, "itsNew", where);
  item->isEquiped = in.Bool(value, "isEquiped", where);
  item->AvailableFeatures = ReadSlots(in, value, "AvailableFeatures", where);
  item->NextFeatures = ReadSlots(in, value, "NextFeatures", where);
  // Any whole number is read: one outside the item's bounds (ItemBounds) costs that item its
  // counters and stats, repaired where it is loaded, never the rest of the file.
  item->lvl = in.Int(value, "lvl", where);
  item->MaxLvl = in.Int(value, "MaxLvl", where);
  item->amountInStack = in.Int(value, "amountInStack", where);
  // "HaveStack" is derived and not read.
  item->IType = in.Enum(value, "IType", where, ItemType::Revolver);
  item->IQuality = in.Enum(value, "IQuality", where, ItemQuality::common);
  const bool weaponKind = IsWeaponKind(item->IType);
  if (name == kWeaponItem && !weaponKind)
    throw ReadError(where + " is a weapon of the ammunition kind " + EnumName(item->IType));
  if (name == kAmmoItem && (weaponKind || item->IType == ItemType::None)) {
    throw ReadError(where + " is ammunition of the kind " + EnumName(item->IType));
  }
  return item;
}

std::shared_ptr<ItemList> ReadItems(const In& in, const json& object, const char* key, const std::string& where) {
  const json* values = in.List(object, key, kItemList, where);
  if (values == nullptr) return nullptr;
  auto items = std::make_shared<ItemList>();
  items->reserve(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) {
    const json& v = (*values)[i];
    if (v.is_null()) continue;  // an empty entry holds nothing to keep
    items->push_back(ReadItem(in, v, fmt::format("{}.{}[{}]", where, key, i)));
  }
  return items;
}

// The members each class has, and what kind of value each holds. While a text is parsed,
// members no class of the game has are dropped at once, so a text full of unknown members
// costs no more memory than its known part.
enum class Kind {
  Skip,
  Scalar,
  SaveRoot,
  TempRoot,
  Item,
  Stats,
  Feature,
  Perk,
  Stock,
  Items,
  Features,
  Bools,
  Perks,
  Stocks
};

struct Member {
  const char* name;
  Kind kind;
};

const std::vector<Member>& Members(Kind kind) {
  static const std::vector<Member> none;
  static const std::vector<Member> saveRoot = {
      {"$type", Kind::Scalar},           {"Persistent_weapons", Kind::Items}, {"PersistentGoldAmount", Kind::Scalar},
      {"MaxStage", Kind::Scalar},        {"EquippedWeaponID", Kind::Scalar},  {"EquippedAmmoID", Kind::Scalar},
      {"IsNotFirstEntry", Kind::Scalar}, {"Version", Kind::Scalar},           {"LastPaidRunID", Kind::Scalar}};
  static const std::vector<Member> tempRoot = {{"$type", Kind::Scalar},           {"RunID", Kind::Scalar},
                                               {"Temp_items", Kind::Items},       {"Temp_GoldAmount", Kind::Scalar},
                                               {"Temp_stage", Kind::Scalar},      {"Temp_BarrikadeHP", Kind::Scalar},
                                               {"FirstDeath", Kind::Scalar},      {"Temp_BarrikadeMaxHP", Kind::Scalar},
                                               {"Temp_compleated", Kind::Bools},  {"Perks", Kind::Perks},
                                               {"Temp_SpecialAmmo", Kind::Stocks}};
  static const std::vector<Member> item = {
      {"$type", Kind::Scalar},          {"ID", Kind::Scalar},        {"Stats", Kind::Stats},
      {"itsNew", Kind::Scalar},         {"isEquiped", Kind::Scalar}, {"AvailableFeatures", Kind::Features},
      {"NextFeatures", Kind::Features}, {"lvl", Kind::Scalar},       {"MaxLvl", Kind::Scalar},
      {"amountInStack", Kind::Scalar},  {"HaveStack", Kind::Scalar}, {"IType", Kind::Scalar},
      {"IQuality", Kind::Scalar}};
  static const std::vector<Member> stats = {
      {"$type", Kind::Scalar},          {"MaxDamage", Kind::Scalar},      {"MinDamage", Kind::Scalar},
      {"ReloadTime", Kind::Scalar},     {"bulletCount", Kind::Scalar},    {"shotReload", Kind::Scalar},
      {kCritChance, Kind::Scalar},      {"criticalDamage", Kind::Scalar}, {"Name", Kind::Scalar},
      {"Tooltip", Kind::Scalar},        {"UpgradeAdd", Kind::Scalar},     {"Count", Kind::Scalar},
      {"Infinite", Kind::Scalar},       {"DamageBonus", Kind::Scalar},    {"CritDamageBonus", Kind::Scalar},
      {"CritChanceBonus", Kind::Scalar}};
  static const std::vector<Member> feature = {
      {"$type", Kind::Scalar}, {"Type", Kind::Scalar}, {"ReqiredQuality", Kind::Scalar}, {"isPassive", Kind::Scalar}};
  static const std::vector<Member> perk = {
      {"$type", Kind::Scalar}, {"perkTipe", Kind::Scalar}, {"Amount", Kind::Scalar}};
  static const std::vector<Member> stock = {
      {"$type", Kind::Scalar}, {"IType", Kind::Scalar}, {"BulletsCount", Kind::Scalar}};
  switch (kind) {
    case Kind::SaveRoot:
      return saveRoot;
    case Kind::TempRoot:
      return tempRoot;
    case Kind::Item:
      return item;
    case Kind::Stats:
      return stats;
    case Kind::Feature:
      return feature;
    case Kind::Perk:
      return perk;
    case Kind::Stock:
      return stock;
    default:
      return none;
  }
}

bool IsList(Kind kind) {
  return kind == Kind::Items || kind == Kind::Features || kind == Kind::Bools || kind == Kind::Perks ||
         kind == Kind::Stocks;
}

// What the entries of a list (or of an array where none belongs) are.
Kind Element(Kind list) {
  switch (list) {
    case Kind::Items:
      return Kind::Item;
    case Kind::Features:
      return Kind::Feature;
    case Kind::Perks:
      return Kind::Perk;
    case Kind::Stocks:
      return Kind::Stock;
    case Kind::Bools:
      return Kind::Scalar;
    default:
      return Kind::Skip;
  }
}

// Builds the parsed text as nlohmann's SAX parser reports it, dropping at once every member
// no class of the game has (and all it holds). Each value is added to its parent in constant
// time, so a list of many entries parses in time linear in its length.
class FilteredDom {
 public:
  explicit FilteredDom(Kind root) : pending_(root) {}

  json root;
  std::string error;  // the parser's message when it stops on bad syntax

  bool null() { return Value(json(nullptr)); }
  bool boolean(bool v) { return Value(json(v)); }
  bool number_integer(json::number_integer_t v) { return Value(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(json(v)); }
  bool number_float(json::number_float_t v, const std::string& /*text*/) { return Value(json(v)); }
  bool string(std::string& v) { return Value(json(std::move(v))); }
  bool binary(json::binary_t& v) { return Value(json(std::move(v))); }
  bool start_object(std::size_t /*elements*/) { return Open(json::value_t::object, false); }
  bool start_array(std::size_t /*elements*/) { return Open(json::value_t::array, true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    if (skipping_ > 0) return true;
    key_ = std::move(name);
    pending_ = MemberKind(open_.back().kind, key_);
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*last*/, const json::exception& e) {
    error = e.what();
    return false;
  }

 private:
  struct Level {
    json* node;
    Kind kind;
    bool array;
  };

  static Kind MemberKind(Kind object, const std::string& name) {
    if (IsList(object)) {  // a list written as {"$type": ..., "$values": [...]}
      if (name == "$type") return Kind::Scalar;
      if (name == "$values") return object;
      return Kind::Skip;
    }
    for (const Member& m : Members(object)) {
      if (name == m.name) return m.kind;
    }
    return Kind::Skip;
  }
  // The kind of the value that comes now: the member's after a key, an entry's in an array.
  Kind Next() {
    if (open_.empty() || !open_.back().array) return std::exchange(pending_, Kind::Skip);
    return Element(open_.back().kind);
  }
  // Adds the value where it belongs and answers where it now is.
  json* Add(json&& value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    json& parent = *open_.back().node;
    if (open_.back().array) {
      parent.get_ref<json::array_t&>().push_back(std::move(value));
      return &parent.get_ref<json::array_t&>().back();
    }
    json& slot = parent.get_ref<json::object_t&>()[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Value(json&& value) {
    if (skipping_ > 0) return true;
    if (Next() != Kind::Skip) Add(std::move(value));
    return true;
  }
  bool Open(json::value_t type, bool array) {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    const Kind kind = Next();
    if (kind == Kind::Skip) {
      skipping_ = 1;
      return true;
    }
    // The open containers along the path are never moved: a parent only grows after its
    // open child has closed.
    open_.push_back({Add(json(type)), kind, array});
    return true;
  }
  bool Close() {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    if (!open_.empty()) open_.pop_back();
    return true;
  }

  std::vector<Level> open_;
  Kind pending_;
  std::string key_;
  int skipping_ = 0;  // depth inside a dropped container
};

template <class Record, class Fill>
SaveJson::ReadResult ReadRecord(const std::string& text, Record& out, std::string& error,
                                const SaveJson::Limits& limits, const std::string& type, Kind rootKind, Fill fill) {
  error.clear();
  if (!SaveJson::CheckShape(text, limits, error)) return SaveJson::ReadResult::Error;
  try {
    FilteredDom dom(rootKind);
    if (!json::sax_parse(text, &dom)) throw ReadError(dom.error.empty() ? "the text is not JSON" : dom.error);
    const json& root = dom.root;
    if (root.is_null()) return SaveJson::ReadResult::Null;
    In in(limits);
    const json& o = in.Object(root, type, "the record");
    Record record;
    fill(in, o, record);
    out = std::move(record);
    return SaveJson::ReadResult::Record;
  } catch (const json::exception& e) {
    error = e.what();
  } catch (const ReadError& e) {
    error = e.what();
  } catch (const std::exception& e) {  // out of memory and the like: still a refusal, not a crash
    error = e.what();
  }
  return SaveJson::ReadResult::Error;
}

}  // namespace

std::string SaveJson::Write(const SaveObject& record) {
  Out out;
  out.BeginObject(kSaveObject);
  WriteItems(out, "Persistent_weapons", record.Persistent_weapons);
  out.Int("PersistentGoldAmount", record.PersistentGoldAmount);
  out.Int("MaxStage", record.MaxStage);
  out.Int("EquippedWeaponID", record.EquippedWeaponID);
  out.Int("EquippedAmmoID", record.EquippedAmmoID);
  out.Bool("IsNotFirstEntry", record.IsNotFirstEntry);
  out.Int("Version", record.Version);
  out.Int("LastPaidRunID", record.LastPaidRunID);
  out.EndObject();
  return std::move(out.text);
}

std::string SaveJson::Write(const TempSaveObject& record) {
  Out out;
  out.BeginObject(kTempSaveObject);
  out.Int("RunID", record.RunID);
  WriteItems(out, "Temp_items", record.Temp_items);
  out.Int("Temp_GoldAmount", record.Temp_GoldAmount);
  out.Int("Temp_stage", record.Temp_stage);
  out.Int("Temp_BarrikadeHP", record.Temp_BarrikadeHP);
  out.Bool("FirstDeath", record.FirstDeath);
  out.Int("Temp_BarrikadeMaxHP", record.Temp_BarrikadeMaxHP);
  if (record.Temp_compleated) {
    out.BeginList("Temp_compleated", kBoolList);
    for (bool b : *record.Temp_compleated) out.BoolElement(b);
    out.EndList();
  }
  if (record.Perks) {
    out.BeginList("Perks", kPerkList);
    for (const Perk& p : *record.Perks) {
      out.BeginObject(kPerk);
      out.Int("perkTipe", static_cast<int>(p.perkTipe));
      out.Int("Amount", p.Amount);
      out.EndObject();
    }
    out.EndList();
  }
  if (record.Temp_SpecialAmmo) {
    out.BeginList("Temp_SpecialAmmo", kAmmoStockList);
    for (const AmmoStock& stock : *record.Temp_SpecialAmmo) {
      out.BeginObject(kAmmoStock);
      out.Int("IType", static_cast<int>(stock.IType));
      out.Int("BulletsCount", stock.BulletsCount);
      out.EndObject();
    }
    out.EndList();
  }
  out.EndObject();
  return std::move(out.text);
}

std::string SaveJson::Write(const IItem& item) {
  Out out;
  WriteItem(out, item);
  return std::move(out.text);
}

SaveJson::ReadResult SaveJson::Read(const std::string& text, SaveObject& out, std::string& error,
                                    const Limits& limits) {
  return ReadRecord(text, out, error, limits, kSaveObject, Kind::SaveRoot,
                    [](const In& in, const json& o, SaveObject& r) {
                      const std::string at = "SaveObject";
                      r.Persistent_weapons = ReadItems(in, o, "Persistent_weapons", at);
                      r.PersistentGoldAmount = in.Int(o, "PersistentGoldAmount", at, 0);  // coins are never below 0
                      r.MaxStage = in.Int(o, "MaxStage", at);
                      r.EquippedWeaponID = in.Int(o, "EquippedWeaponID", at);
                      r.EquippedAmmoID = in.Int(o, "EquippedAmmoID", at);
                      r.IsNotFirstEntry = in.Bool(o, "IsNotFirstEntry", at);
                      r.Version = in.Int(o, "Version", at);
                      r.LastPaidRunID = in.Int(o, "LastPaidRunID", at, 0);
                    });
}

SaveJson::ReadResult SaveJson::Read(const std::string& text, TempSaveObject& out, std::string& error,
                                    const Limits& limits) {
  return ReadRecord(text, out, error, limits, kTempSaveObject, Kind::TempRoot,
                    [](const In& in, const json& o, TempSaveObject& r) {
                      const std::string at = "TempSaveObject";
                      r.RunID = in.Int(o, "RunID", at, 0);
                      r.Temp_items = ReadItems(in, o, "Temp_items", at);
                      r.Temp_GoldAmount = in.Int(o, "Temp_GoldAmount", at, 0);
                      r.Temp_stage = in.Int(o, "Temp_stage", at);
                      r.Temp_BarrikadeHP = in.Int(o, "Temp_BarrikadeHP", at);
                      r.FirstDeath = in.Bool(o, "FirstDeath", at);
                      r.Temp_BarrikadeMaxHP = in.Int(o, "Temp_BarrikadeMaxHP", at);
                      if (const json* flags = in.List(o, "Temp_compleated", kBoolList, at)) {
                        std::vector<bool> values;
                        values.reserve(flags->size());
                        for (const json& f : *flags) {
                          if (!f.is_boolean())
                            throw ReadError(at + ".Temp_compleated holds " + In::Kind(f) + ", not true or false");
                          values.push_back(f.get<bool>());
                        }
                        r.Temp_compleated = std::move(values);
                      }
                      if (const json* perks = in.List(o, "Perks", kPerkList, at)) {
                        std::vector<Perk> values;
                        values.reserve(perks->size());
                        for (std::size_t i = 0; i < perks->size(); ++i) {
                          const std::string pat = fmt::format("{}.Perks[{}]", at, i);
                          const json& p = in.Object((*perks)[i], kPerk, pat);
                          Perk perk;
                          perk.perkTipe = in.Enum(p, "perkTipe", pat, Perk::PerkType::Damage);
                          perk.Amount = in.Int(p, "Amount", pat);
                          values.push_back(perk);
                        }
                        r.Perks = std::move(values);
                      }
                      if (const json* stocks = in.List(o, "Temp_SpecialAmmo", kAmmoStockList, at)) {
                        std::vector<AmmoStock> values;
                        values.reserve(stocks->size());
                        for (std::size_t i = 0; i < stocks->size(); ++i) {
                          const std::string sat = fmt::format("{}.Temp_SpecialAmmo[{}]", at, i);
                          const json& s = in.Object((*stocks)[i], kAmmoStock, sat);
                          AmmoStock stock;
                          stock.IType = in.Enum(s, "IType", sat, ItemType::None);
                          stock.BulletsCount = in.Int(s, "BulletsCount", sat, 0);
                          values.push_back(stock);
                        }
                        r.Temp_SpecialAmmo = std::move(values);
                      }
                    });
}

bool SaveJson::CheckShape(const std::string& text, const Limits& limits, std::string& error) {
  if (text.size() > limits.maxTextBytes) {
    error = fmt::format("the text is {} bytes long (at most {})", text.size(), limits.maxTextBytes);
    return false;
  }
  int depth = 0;
  bool inString = false;
  std::size_t stringStart = 0;
  // JSON has no place for a NUL byte; the parser would take one for the end of the text.
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    error = fmt::format("a NUL byte at byte {}", nul);
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the text
      } else if (c == '"') {
        inString = false;
        if (i - stringStart - 1 > limits.maxStringBytes) {
          error = fmt::format("a text at byte {} is longer than {} bytes", stringStart, limits.maxStringBytes);
          return false;
        }
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      stringStart = i;
    } else if (c == '{' || c == '[') {
      if (++depth > limits.maxDepth) {
        error = fmt::format("the text nests deeper than {} levels (byte {})", limits.maxDepth, i);
        return false;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  if (inString && text.size() - stringStart - 1 > limits.maxStringBytes) {
    error = fmt::format("a text at byte {} is longer than {} bytes", stringStart, limits.maxStringBytes);
    return false;
  }
  return true;
}
