#include "game/persistence/SaveJson.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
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

// The "С" in this key is the Cyrillic letter, as in the field name criticalСhance, not the Latin
// C. Retyped in Latin it would be a different key, and the value in existing texts would be
// dropped by MemberFilter and read back as 0.
const char* const kCritChance = "criticalСhance";

// ---------------------------------------------------------------- writing

// A compact JSON writer that leaves out members equal to their default.
class Out {
 public:
  std::string text;

  // The separator runs first so that the object takes either its comma or the value slot left open
  // by Key. The new level starts as false because "$type" is already written, so the next member
  // gets a comma.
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
    // For the key "Perks" this gives "Perks":{"$type":"...","$values":[ and leaves two levels
    // open, the object and the array. The array level starts as true, so its first entry gets no
    // comma.
    Key(key);
    BeginObject(type);
    Key("$values");
    Separator();  // takes the pending value slot of "$values"
    text += '[';
    first_.push_back(true);
  }
  // Closes both levels that BeginList opened, the array first and then the object around it.
  void EndList() {
    text += ']';
    first_.pop_back();
    EndObject();
  }
  // Must be followed by exactly one value. The pending flag tells the next Separator call that a
  // value belongs here, so no comma goes between the colon and the value.
  void Key(const char* key) {
    Separator();
    Quoted(key);
    text += ':';
    pendingValue_ = true;
  }
  void Int(const char* key, long long v) {
    if (v == 0) return;
    Key(key);
    // The digits are appended without a Separator call, so the flag has to be cleared by hand.
    // Left set, it would swallow the comma before the next member, as in "ID":5"lvl":2.
    pendingValue_ = false;
    text += std::to_string(v);
  }
  void Float(const char* key, float v) {
    if (v == 0.0f || !std::isfinite(v)) return;  // non-finite values have no JSON form
    Key(key);
    pendingValue_ = false;
    // fmt writes the shortest digits that identify the float, so 0.1f becomes 0.1 and not a long
    // double expansion.
    std::string number = fmt::format("{}", v);
    // Keeps the number recognisable as a fraction: 3 becomes 3.0, while 0.25 and 1e+20 already
    // hold a point or an exponent and stay as they are.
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
  // Unlike Bool, this writes false as well: the entries are known by position, and leaving one out
  // would shift all later ones.
  void BoolElement(bool v) {
    Separator();
    text += v ? "true" : "false";
  }

 private:
  // Decides what goes before the next token. After a key it writes nothing and uses up the flag;
  // at the top level it writes nothing; as the first entry of a level it only marks the level as
  // started; otherwise it writes a comma.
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

// ---------------------------------------------------------------- reading

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Typed access to the parsed tree. An absent member gives the default, a wrong kind or range
// throws ReadError, and "where" carries the path for the message, such as
// SaveObject.Persistent_weapons[2].lvl. The pointers and references it returns point into the tree
// and are valid while that tree lives.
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
    // An object without "$type" is accepted, because its place in the record already says which
    // class it must be. ReadItem is stricter, since there the name selects the class.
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
    // Two forms are accepted: the object with "$type" and "$values" that Out writes, and a bare
    // array, which has no type to check.
    if (found->is_object()) {
      CheckType(*found, type, at);
      auto v = found->find("$values");
      if (v == found->end()) throw ReadError(at + " has no \"$values\"");
      values = &*v;
    }
    if (!values->is_array()) throw ReadError(at + " must be a list");
    // Checked before the callers reserve memory for this many entries. CheckShape does not count
    // entries, so this is where maxListCount takes effect.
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
      // Compared while still unsigned: 18446744073709551615 cast to long long first would become
      // -1 and could pass as an ordinary value. The cast of hi needs a bound that is not negative,
      // which holds for INT_MAX, kMaxLevel and kMaxStack.
      if (u > static_cast<unsigned long long>(hi)) throw OutOfRange(where, key, found->dump());
      v = static_cast<long long>(u);
    } else if (found->is_number_integer()) {
      v = found->get<long long>();
    } else {
      // The parser stores 3.0 and 1e3 as floating point, so they are refused here even though
      // their value is whole. A null is refused too.
      throw ReadError(where + "." + key + " must be a whole number, not " + Kind(*found));
    }
    // With the default bounds this also guarantees that the cast to int below keeps the value.
    if (v < lo || v > hi) throw OutOfRange(where, key, found->dump());
    return static_cast<int>(v);
  }
  float Float(const json& object, const char* key, const std::string& where) const {
    auto found = object.find(key);
    if (found == object.end()) return 0.0f;
    if (!found->is_number()) throw ReadError(where + "." + key + " must be a number, not " + Kind(*found));
    const double d = found->get<double>();
    // Checked as a double before narrowing, because converting a double beyond the float range is
    // undefined. 1e39 is a valid double but exceeds FLT_MAX, so it is refused.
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
    // A null text counts as an empty one, unlike a null number or flag, which is an error.
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_string()) throw ReadError(where + "." + key + " must be a text, not " + Kind(*found));
    return found->get<std::string>();
  }
  template <NamedEnum T>
  T Enum(const json& object, const char* key, const std::string& where, T fallback) const {
    // The writer leaves out members whose number is 0, so the fallback must be the enumerator with
    // the value 0. Any other fallback would change the value in a round trip.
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
  // Held by reference, so the Limits given to the constructor must outlive this object. ReadRecord
  // creates one for the length of a single read.
  const SaveJson::Limits& limits_;
};

// ---------------------------------------------------------------- the records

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

// One member of a saved record, named once: what it holds (for the parser's filter), whether
// it holds its default (a default member is left out of the text), how it is written and
// how it is read. Every reader of a member reads it from object o of the record at where.
template <class R>
struct Field {
  const char* name;
  Kind kind;
  std::function<bool(const R&)> isDefault;
  std::function<void(Out&, const R&)> write;
  // Empty for a member that is written but never read (derived from others, or read before
  // the rest because it decides the record's class).
  std::function<void(const In&, const json& o, const std::string& where, R&)> read;
};

template <class R>
using Table = std::vector<Field<R>>;

bool IsDefault(float v) { return v == 0.0f || !std::isfinite(v); }

template <class R>
bool AllDefault(const Table<R>& table, const R& r) {
  for (const Field<R>& f : table) {
    if (!f.isDefault(r)) return false;
  }
  return true;
}

template <class R>
void WriteFields(Out& out, const Table<R>& table, const R& r) {
  for (const Field<R>& f : table) f.write(out, r);
}

template <class R>
void WriteRecord(Out& out, const std::string& type, const Table<R>& table, const R& r) {
  out.BeginObject(type);
  WriteFields(out, table, r);
  out.EndObject();
}

template <class R>
void ReadFields(const In& in, const json& o, const std::string& where, const Table<R>& table, R& r) {
  for (const Field<R>& f : table) {
    if (f.read) f.read(in, o, where, r);
  }
}

// The elements of a list of records; null when the list is absent.
template <class E>
std::optional<std::vector<E>> ReadRecords(const In& in, const json& object, const char* key,
                                          const std::string& listType, const std::string& type, const Table<E>& table,
                                          const std::string& where) {
  const json* values = in.List(object, key, listType, where);
  if (values == nullptr) return std::nullopt;
  std::vector<E> records;
  records.reserve(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) {
    const std::string at = fmt::format("{}.{}[{}]", where, key, i);
    const json& o = in.Object((*values)[i], type, at);
    E record;
    ReadFields(in, o, at, table, record);
    records.push_back(std::move(record));
  }
  return records;
}

template <class E>
void WriteRecords(Out& out, const char* key, const std::string& listType, const std::string& type,
                  const Table<E>& table, const std::vector<E>& records) {
  out.BeginList(key, listType);
  for (const E& record : records) WriteRecord(out, type, table, record);
  out.EndList();
}

void WriteItems(Out& out, const char* key, const std::shared_ptr<ItemList>& items);
std::shared_ptr<ItemList> ReadItems(const In& in, const json& object, const char* key, const std::string& where);

// The kinds of member a record of class R has.
template <class R>
struct Of {
  static Field<R> Int(const char* name, int R::*m, long long lo = INT_MIN) {
    return {name, Kind::Scalar, [m](const R& r) { return r.*m == 0; },
            [name, m](Out& out, const R& r) { out.Int(name, r.*m); },
            [name, m, lo](const In& in, const json& o, const std::string& where, R& r) {
              r.*m = in.Int(o, name, where, lo);
            }};
  }
  static Field<R> Float(const char* name, float R::*m) {
    return {
        name, Kind::Scalar, [m](const R& r) { return IsDefault(r.*m); },
        [name, m](Out& out, const R& r) { out.Float(name, r.*m); },
        [name, m](const In& in, const json& o, const std::string& where, R& r) { r.*m = in.Float(o, name, where); }};
  }
  static Field<R> Bool(const char* name, bool R::*m) {
    return {name, Kind::Scalar, [m](const R& r) { return !(r.*m); },
            [name, m](Out& out, const R& r) { out.Bool(name, r.*m); },
            [name, m](const In& in, const json& o, const std::string& where, R& r) { r.*m = in.Bool(o, name, where); }};
  }
  static Field<R> Text(const char* name, std::string R::*m) {
    return {
        name, Kind::Scalar, [m](const R& r) { return (r.*m).empty(); },
        [name, m](Out& out, const R& r) { out.String(name, r.*m); },
        [name, m](const In& in, const json& o, const std::string& where, R& r) { r.*m = in.String(o, name, where); }};
  }
  // A number naming one of the enumeration's values; absent, it reads as the fallback.
  template <NamedEnum E>
  static Field<R> Enum(const char* name, E R::*m, E fallback) {
    return {name, Kind::Scalar, [m](const R& r) { return static_cast<int>(r.*m) == 0; },
            [name, m](Out& out, const R& r) { out.Int(name, static_cast<int>(r.*m)); },
            [name, m, fallback](const In& in, const json& o, const std::string& where, R& r) {
              r.*m = in.Enum(o, name, where, fallback);
            }};
  }
  // A flag derived from other members: written for other readers of the file, never read.
  static Field<R> Derived(const char* name, bool (R::*get)() const) {
    return {name,
            Kind::Scalar,
            [get](const R& r) { return !(r.*get)(); },
            [name, get](Out& out, const R& r) { out.Bool(name, (r.*get)()); },
            {}};
  }
  static Field<R> Items(const char* name, std::shared_ptr<ItemList> R::*m) {
    return {name, Kind::Items, [m](const R& r) { return !(r.*m); },
            [name, m](Out& out, const R& r) { WriteItems(out, name, r.*m); },
            [name, m](const In& in, const json& o, const std::string& where, R& r) {
              r.*m = ReadItems(in, o, name, where);
            }};
  }
  // A list of true/false, absent when it holds no value.
  static Field<R> Flags(const char* name, const std::string& listType, std::optional<std::vector<bool>> R::*m) {
    return {name, Kind::Bools, [m](const R& r) { return !(r.*m); },
            [name, listType, m](Out& out, const R& r) {
              if (!(r.*m)) return;
              out.BeginList(name, listType);
              for (bool b : *(r.*m)) out.BoolElement(b);
              out.EndList();
            },
            [name, listType, m](const In& in, const json& o, const std::string& where, R& r) {
              const json* flags = in.List(o, name, listType, where);
              if (flags == nullptr) return;
              std::vector<bool> values;
              values.reserve(flags->size());
              for (const json& f : *flags) {
                if (!f.is_boolean())
                  throw ReadError(where + "." + name + " holds " + In::Kind(f) + ", not true or false");
                values.push_back(f.get<bool>());
              }
              r.*m = std::move(values);
            }};
  }
  // A list of records that is always written (empty or not); absent, it reads as empty.
  template <class E>
  static Field<R> Records(const char* name, Kind kind, const std::string& listType, const std::string& type,
                          const Table<E>& table, std::vector<E> R::*m) {
    return {name, kind, [](const R&) { return false; },
            [name, listType, type, &table, m](Out& out, const R& r) {
              WriteRecords(out, name, listType, type, table, r.*m);
            },
            [name, listType, type, &table, m](const In& in, const json& o, const std::string& where, R& r) {
              r.*m = ReadRecords(in, o, name, listType, type, table, where).value_or(std::vector<E>{});
            }};
  }
  // A list of records left out when it holds no value.
  template <class E>
  static Field<R> Records(const char* name, Kind kind, const std::string& listType, const std::string& type,
                          const Table<E>& table, std::optional<std::vector<E>> R::*m) {
    return {name, kind, [m](const R& r) { return !(r.*m); },
            [name, listType, type, &table, m](Out& out, const R& r) {
              if (r.*m) WriteRecords(out, name, listType, type, table, *(r.*m));
            },
            [name, listType, type, &table, m](const In& in, const json& o, const std::string& where, R& r) {
              if (auto records = ReadRecords(in, o, name, listType, type, table, where)) r.*m = std::move(*records);
            }};
  }
};

const Table<FeaturesData>& FeatureFields() {
  using F = Of<FeaturesData>;
  static const Table<FeaturesData> table = {
      F::Enum("Type", &FeaturesData::Type, Features::StandartShoot),
      F::Enum("ReqiredQuality", &FeaturesData::ReqiredQuality, ItemQuality::common),
      F::Derived("isPassive", &FeaturesData::isPassive),
  };
  return table;
}

const Table<WeaponStats>& WeaponStatsFields() {
  using F = Of<WeaponStats>;
  static const Table<WeaponStats> table = {
      F::Int("MaxDamage", &WeaponStats::MaxDamage),
      F::Int("MinDamage", &WeaponStats::MinDamage),
      F::Float("ReloadTime", &WeaponStats::ReloadTime),
      F::Int("bulletCount", &WeaponStats::bulletCount),
      F::Float("shotReload", &WeaponStats::shotReload),
      F::Float(kCritChance, &WeaponStats::criticalСhance),
      F::Float("criticalDamage", &WeaponStats::criticalDamage),
      F::Text("Name", &WeaponStats::Name),
      F::Text("Tooltip", &WeaponStats::Tooltip),
      F::Int("UpgradeAdd", &WeaponStats::UpgradeAdd),
  };
  return table;
}

const Table<AmmoStats>& AmmoStatsFields() {
  using F = Of<AmmoStats>;
  static const Table<AmmoStats> table = {
      F::Text("Name", &AmmoStats::Name),
      F::Text("Tooltip", &AmmoStats::Tooltip),
      F::Int("Count", &AmmoStats::Count),
      F::Bool("Infinite", &AmmoStats::Infinite),
      F::Float("DamageBonus", &AmmoStats::DamageBonus),
      F::Float("CritDamageBonus", &AmmoStats::CritDamageBonus),
      F::Float("CritChanceBonus", &AmmoStats::CritChanceBonus),
      F::Int("UpgradeAdd", &AmmoStats::UpgradeAdd),
  };
  return table;
}

// A stats record is a value: one equal to the default record is left out like any other
// default member (an absent "Stats" reads back as the default record).
template <class S>
void WriteStats(Out& out, const std::string& type, const Table<S>& table, const S& s) {
  if (AllDefault(table, s)) return;
  out.Key("Stats");
  WriteRecord(out, type, table, s);
}

template <class S>
void ReadStats(const In& in, const json& value, const std::string& type, const Table<S>& table, S& s,
               const std::string& where) {
  if (value.is_null()) return;
  ReadFields(in, in.Object(value, type, where), where, table, s);
}

bool StatsAreDefault(const IItem& item) {
  if (const auto* weapon = dynamic_cast<const WeaponItem*>(&item))
    return AllDefault(WeaponStatsFields(), weapon->Stats);
  if (const auto* ammo = dynamic_cast<const AmmoItem*>(&item)) return AllDefault(AmmoStatsFields(), ammo->Stats);
  return true;
}

void WriteItemStats(Out& out, const IItem& item) {
  if (const auto* weapon = dynamic_cast<const WeaponItem*>(&item)) {
    WriteStats(out, kWeaponStats, WeaponStatsFields(), weapon->Stats);
  } else if (const auto* ammo = dynamic_cast<const AmmoItem*>(&item)) {
    WriteStats(out, kAmmoStats, AmmoStatsFields(), ammo->Stats);
  }
}

// "Stats" is read when the item is made, since "$type" decides its class.
const Table<IItem>& ItemFields() {
  using F = Of<IItem>;
  static const Table<IItem> table = {
      F::Int("ID", &IItem::ID),
      {"Stats", Kind::Stats, StatsAreDefault, WriteItemStats, {}},
      F::Bool("itsNew", &IItem::itsNew),
      F::Bool("isEquiped", &IItem::isEquiped),
      F::Records("AvailableFeatures", Kind::Features, kFeatureList, kFeaturesData, FeatureFields(),
                 &IItem::AvailableFeatures),
      F::Records("NextFeatures", Kind::Features, kFeatureList, kFeaturesData, FeatureFields(), &IItem::NextFeatures),
      // Any whole number is read: one outside the item's bounds (ItemBounds) costs that item
      // its counters and stats, repaired where it is loaded, never the rest of the file.
      F::Int("lvl", &IItem::lvl),
      F::Int("MaxLvl", &IItem::MaxLvl),
      F::Int("amountInStack", &IItem::amountInStack),
      F::Derived("HaveStack", &IItem::HaveStack),
      F::Enum("IType", &IItem::IType, ItemType::Revolver),
      F::Enum("IQuality", &IItem::IQuality, ItemQuality::common),
  };
  return table;
}

void WriteItem(Out& out, const IItem& item) {
  const auto* weapon = dynamic_cast<const WeaponItem*>(&item);
  const auto* ammo = dynamic_cast<const AmmoItem*>(&item);
  if (weapon == nullptr && ammo == nullptr) throw std::logic_error("an item that is neither weapon nor ammunition");
  WriteRecord(out, weapon != nullptr ? kWeaponItem : kAmmoItem, ItemFields(), item);
}

void WriteItems(Out& out, const char* key, const std::shared_ptr<ItemList>& items) {
  // A null list leaves the member out and reads back as null, while an empty list is written with
  // an empty "$values" and reads back as an empty list.
  if (!items) return;
  out.BeginList(key, kItemList);
  for (const auto& item : *items) {
    // Null entries are skipped without a trace, so later items move up by one when the text is
    // read again.
    if (item) WriteItem(out, *item);
  }
  out.EndList();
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
    ReadStats(in, statsValue, kWeaponStats, WeaponStatsFields(), weapon->Stats, where + ".Stats");
    item = weapon;
  } else if (name == kAmmoItem) {
    auto ammo = std::make_shared<AmmoItem>();
    ReadStats(in, statsValue, kAmmoStats, AmmoStatsFields(), ammo->Stats, where + ".Stats");
    item = ammo;
  } else {
    throw ReadError(where + " has the type " + type->dump() + ", which is not an item");
  }
  ReadFields(in, value, where, ItemFields(), *item);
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
    // The index counts entries of the text, skipped nulls included, so the path in an error
    // message points at the right place in the file even when the resulting list is shorter.
    items->push_back(ReadItem(in, v, fmt::format("{}.{}[{}]", where, key, i)));
  }
  return items;
}

const Table<Perk>& PerkFields() {
  using F = Of<Perk>;
  static const Table<Perk> table = {
      F::Enum("perkTipe", &Perk::perkTipe, Perk::PerkType::Damage),
      F::Int("Amount", &Perk::Amount),
  };
  return table;
}

const Table<AmmoStock>& StockFields() {
  using F = Of<AmmoStock>;
  static const Table<AmmoStock> table = {
      F::Enum("IType", &AmmoStock::IType, ItemType::None),
      F::Int("BulletsCount", &AmmoStock::BulletsCount, 0),
  };
  return table;
}

const Table<SaveObject>& SaveFields() {
  using F = Of<SaveObject>;
  static const Table<SaveObject> table = {
      F::Items("Persistent_weapons", &SaveObject::Persistent_weapons),
      F::Int("PersistentGoldAmount", &SaveObject::PersistentGoldAmount, 0),  // coins are never below 0
      F::Int("MaxStage", &SaveObject::MaxStage),
      F::Int("EquippedWeaponID", &SaveObject::EquippedWeaponID),
      F::Int("EquippedAmmoID", &SaveObject::EquippedAmmoID),
      F::Bool("IsNotFirstEntry", &SaveObject::IsNotFirstEntry),
      F::Int("Version", &SaveObject::Version),
      F::Int("LastPaidRunID", &SaveObject::LastPaidRunID, 0),
  };
  return table;
}

const Table<TempSaveObject>& TempFields() {
  using F = Of<TempSaveObject>;
  static const Table<TempSaveObject> table = {
      F::Int("RunID", &TempSaveObject::RunID, 0),
      F::Items("Temp_items", &TempSaveObject::Temp_items),
      F::Int("Temp_GoldAmount", &TempSaveObject::Temp_GoldAmount, 0),
      F::Int("Temp_stage", &TempSaveObject::Temp_stage),
      F::Int("Temp_BarrikadeHP", &TempSaveObject::Temp_BarrikadeHP),
      F::Bool("FirstDeath", &TempSaveObject::FirstDeath),
      F::Int("Temp_BarrikadeMaxHP", &TempSaveObject::Temp_BarrikadeMaxHP),
      F::Flags("Temp_compleated", kBoolList, &TempSaveObject::Temp_compleated),
      F::Records("Perks", Kind::Perks, kPerkList, kPerk, PerkFields(), &TempSaveObject::Perks),
      F::Records("Temp_SpecialAmmo", Kind::Stocks, kAmmoStockList, kAmmoStock, StockFields(),
                 &TempSaveObject::Temp_SpecialAmmo),
  };
  return table;
}

struct Member {
  const char* name;
  Kind kind;
};

// "$type" and the members of the tables (a class of several tables has all their members).
template <class... R>
std::vector<Member> MembersOf(const Table<R>&... tables) {
  std::vector<Member> members = {{"$type", Kind::Scalar}};
  (
      [&members](const auto& table) {
        for (const auto& f : table) members.push_back({f.name, f.kind});
      }(tables),
      ...);
  return members;
}

const std::vector<Member>& Members(Kind kind) {
  static const std::vector<Member> none;
  static const std::vector<Member> saveRoot = MembersOf(SaveFields());
  static const std::vector<Member> tempRoot = MembersOf(TempFields());
  static const std::vector<Member> item = MembersOf(ItemFields());
  static const std::vector<Member> stats = MembersOf(WeaponStatsFields(), AmmoStatsFields());
  static const std::vector<Member> feature = MembersOf(FeatureFields());
  static const std::vector<Member> perk = MembersOf(PerkFields());
  static const std::vector<Member> stock = MembersOf(StockFields());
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
  WriteRecord(out, kSaveObject, SaveFields(), record);
  return std::move(out.text);
}

std::string SaveJson::Write(const TempSaveObject& record) {
  Out out;
  WriteRecord(out, kTempSaveObject, TempFields(), record);
  return std::move(out.text);
}

std::string SaveJson::Write(const IItem& item) {
  Out out;
  WriteItem(out, item);
  return std::move(out.text);
}

SaveJson::ReadResult SaveJson::Read(const std::string& text, SaveObject& out, std::string& error,
                                    const Limits& limits) {
  return ReadRecord(
      text, out, error, limits, kSaveObject, Kind::SaveRoot,
      [](const In& in, const json& o, SaveObject& r) { ReadFields(in, o, "SaveObject", SaveFields(), r); });
}

SaveJson::ReadResult SaveJson::Read(const std::string& text, TempSaveObject& out, std::string& error,
                                    const Limits& limits) {
  return ReadRecord(
      text, out, error, limits, kTempSaveObject, Kind::TempRoot,
      [](const In& in, const json& o, TempSaveObject& r) { ReadFields(in, o, "TempSaveObject", TempFields(), r); });
}

// A single pass that tracks just strings and nesting depth. It does not check that the text is
// valid JSON or that brackets match: such a text may pass here and is refused by the parser
// afterwards.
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
        // Counts the bytes between the quotes as they stand in the text, escapes included: with
        // quotes at bytes 10 and 14 the length is 14 - 10 - 1 = 3. A \n counts as two.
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
      // Brackets inside strings do not get here. A slot in an item of a saved list sits at level
      // 7: root, list object, array, item, list object, array, slot. That leaves ample room below
      // the default of 32.
      if (++depth > limits.maxDepth) {
        error = fmt::format("the text nests deeper than {} levels (byte {})", limits.maxDepth, i);
        return false;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  // A string that is still open at the end has not met the length check in the loop. A short one
  // passes here and is left for the parser to refuse.
  if (inString && text.size() - stringStart - 1 > limits.maxStringBytes) {
    error = fmt::format("a text at byte {} is longer than {} bytes", stringStart, limits.maxStringBytes);
    return false;
  }
  return true;
}
