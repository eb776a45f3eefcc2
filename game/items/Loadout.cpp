/*
 * Reads the two starting-equipment options and puts the result into the inventory. ParseWeapon and
 * ParseAmmo share ParsePiece, which splits the text, looks the names up among the allowed
 * enumeration values and checks the level. Apply later has Make create, upgrade and equip each
 * piece, and removes the replaced weapon from the list.
 */
#include "game/items/Loadout.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "game/items/AmmoItem.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/items/WeaponItem.h"
#include "game/kinds/EnumTraits.h"

namespace {
// Empty parts are kept: "Rifle::3" gives three parts with an empty middle one, and an empty text
// gives one empty part. ParsePiece relies on this to count the parts.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t colon = text.find(':', from);
    parts.push_back(text.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return parts;
}

// Lists the accepted names, comma separated, for the error texts.
template <class T, class Accept>
std::string Names(Accept accept) {
  std::string names;
  for (T value : EnumValues<T>()) {
    if (!accept(value)) continue;
    names += (names.empty() ? "" : ", ") + EnumName(value);
  }
  return names;
}

// The filter applies as well as the name, so a real kind of the wrong sort is reported like an
// unknown one.
template <class T, class Accept>
std::optional<T> ByName(const std::string& name, Accept accept) {
  for (T value : EnumValues<T>()) {
    if (accept(value) && EnumName(value) == name) return value;
  }
  return std::nullopt;
}

bool IsWeapon(ItemType t) { return IsWeaponKind(t) && t != ItemType::None; }
bool IsSpecialAmmo(ItemType t) {
  return t == ItemType::ExplosiveAmmo || t == ItemType::IncendiaryAmmo || t == ItemType::RicochetAmmo;
}
// Lets qualities go through the same helpers as the filtered kinds.
bool AnyQuality(ItemQuality) { return true; }

// Fills out only on success; on failure it keeps its value and error says why.
bool ParsePiece(const std::string& option, const std::string& text, bool weapon, Loadout::Piece& out,
                std::string& error) {
  const auto kindOk = weapon ? IsWeapon : IsSpecialAmmo;
  const std::vector<std::string> parts = Split(text);
  const std::string form = weapon ? "KIND:QUALITY:LEVEL" : "KIND or KIND:QUALITY:LEVEL";
  if (parts.size() != 3 && !(parts.size() == 1 && !weapon)) {
    error = option + " needs " + form + " (" + (weapon ? "Rifle:rare:3" : "ExplosiveAmmo") + "), not '" + text + "'";
    return false;
  }
  const std::optional<ItemType> kind = ByName<ItemType>(parts[0], kindOk);
  if (!kind) {
    error = option + ": no " + (weapon ? "weapon" : "special ammunition") + " kind '" + parts[0] +
            "' (the kinds are: " + Names<ItemType>(kindOk) + ")";
    return false;
  }
  Loadout::Piece piece;
  piece.kind = *kind;
  // A lone ammunition kind skips this block and keeps the defaults of Piece: common, level 1.
  if (parts.size() == 3) {
    const std::optional<ItemQuality> quality = ByName<ItemQuality>(parts[1], AnyQuality);
    if (!quality) {
      error = option + ": no quality '" + parts[1] + "' (the qualities are: " + Names<ItemQuality>(AnyQuality) + ")";
      return false;
    }
    piece.quality = *quality;
    const std::string& level = parts[2];
    int n = 0;
    const auto [ptr, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
    const int highest = Loadout::MaxLevel(piece.quality);
    // from_chars stops at the first character that is not part of the number, so "3x" is caught by
    // ptr not reaching the end. A number too large for int is caught by ec.
    if (level.empty() || ec != std::errc() || ptr != level.data() + level.size() || n < 1 || n > highest) {
      error = option + ": the level of a " + parts[1] + " item is a whole number from 1 to " + std::to_string(highest) +
              ", not '" + level + "'";
      return false;
    }
    piece.level = n;
  }
  out = piece;
  return true;
}

template <class T>
std::shared_ptr<T> Make(const Loadout::Piece& piece) {
  auto item = std::dynamic_pointer_cast<T>(ItemFabrica::CreateItem(piece.kind, piece.quality, 1));
  if (!item) return nullptr;
  // One Upgrade per level above 1, so level 4 takes three calls; the loop ends early if the item
  // reaches its own MaxLvl.
  for (int level = 1; level < piece.level && item->lvl < item->MaxLvl; ++level) item->Upgrade();
  item->itsNew = false;
  Inventory::EquipItem(item);
  return item;
}
}  // namespace

Loadout Loadout::Starting;

// A quality whose value is 2 reaches level 15.
int Loadout::MaxLevel(ItemQuality quality) { return 5 * QualityValue(quality) + 5; }

bool Loadout::ParseWeapon(const std::string& text, Piece& out, std::string& error) {
  return ParsePiece("--loadout", text, true, out, error);
}

bool Loadout::ParseAmmo(const std::string& text, Piece& out, std::string& error) {
  return ParsePiece("--loadout-ammo", text, false, out, error);
}

void Loadout::Apply() const {
  if (weapon) {
    // Held before Make equips the new weapon, because afterwards the equipment no longer tells
    // which one was replaced.
    const std::shared_ptr<WeaponItem> previous = Inventory::GetEquipment()->Weapon;
    // The old weapon leaves the list only once its replacement exists, so a failed Make does not
    // take it away.
    if (Make<WeaponItem>(*weapon) && previous) {
      previous->isEquiped = false;
      if (const auto list = Inventory::GetItemList()) {
        list->erase(std::remove(list->begin(), list->end(), previous), list->end());
      }
    }
  }
  if (ammo) Make<AmmoItem>(*ammo);
}
