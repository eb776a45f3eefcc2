/*
 * Publishes the scene's catalogue and fills it from a JSON data file. The path form of Load opens
 * the file and hands a reader to the other form, which goes through the fields passing each
 * current value as the fallback, so an absent field changes nothing. Weapon fields are resolved
 * through the WeaponTemplate hook, which has to be installed before Load runs.
 */
#include "game/foundation/GameAssets.h"

#include <nlohmann/json.hpp>

#include "engine/io/DataReader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "game/kinds/ItemType.h"

void GameAssets::Init() { Instance = World::FindObjectOfType<GameAssets>(); }

void GameAssets::Load(const std::string& dataPath) {
  const nlohmann::json& data = Resources::LoadJson(dataPath);
  if (data.is_null()) return;  // reported by the store; the built-in values stand
  DataReader reader(data, Resources::AssetPath(dataPath + ".json"));
  Load(reader);
}

namespace {
// An absent field or an empty path keeps the fallback. A path that finds nothing is reported, and
// the empty template still replaces the fallback.
Template LoadTemplate(DataReader& reader, const std::string& field, const Template& fallback) {
  if (!reader.Has(field)) return fallback;
  const std::string path = reader.String(field, "");
  if (path.empty()) return fallback;
  Template found = Resources::Load(path);
  if (!found) reader.Report(field, "names the template \"" + path + "\", which does not exist");
  return found;
}

// Matches the text against the declared names of ItemType, exactly and with case. An unknown name
// or a missing hook keeps the fallback, whereas a known kind without a weapon template returns
// null and so clears the field.
const WeaponData* LoadWeapon(DataReader& reader, const std::string& field, const WeaponData* fallback) {
  if (!reader.Has(field)) return fallback;
  const std::string kind = reader.String(field, "");
  for (const auto& [value, name] : EnumTraits<ItemType>::entries) {
    if (kind != name) continue;
    if (GameAssets::WeaponTemplate == nullptr) {
      reader.Report(field, "names the weapon \"" + kind + "\", but no item templates are loaded to find it");
      return fallback;
    }
    const WeaponData* weapon = GameAssets::WeaponTemplate(value);
    if (weapon == nullptr) reader.Report(field, "\"" + kind + "\" has no weapon template");
    return weapon;
  }
  reader.Report(field, "\"" + kind + "\" is not an item kind");
  return fallback;
}
}  // namespace

void GameAssets::Load(DataReader& reader) {
  bloodSpray = LoadTemplate(reader, "bloodSpray", bloodSpray);
  shootEff = LoadTemplate(reader, "shootEff", shootEff);
  magaz = LoadTemplate(reader, "magaz", magaz);
  SimpleShel = LoadTemplate(reader, "SimpleShel", SimpleShel);
  RevolwerShell = LoadTemplate(reader, "RevolwerShell", RevolwerShell);
  DroppingItemPrefab = LoadTemplate(reader, "DroppingItemPrefab", DroppingItemPrefab);
  DroppingAmmoPrefab = LoadTemplate(reader, "DroppingAmmoPrefab", DroppingAmmoPrefab);
  DroppingCoins = LoadTemplate(reader, "DroppingCoins", DroppingCoins);
  // Pointers to the nine separate fields let one loop fill them; index 0 reads "weapon1" into
  // weapon1, index 8 reads "weapon9".
  const WeaponData** weapons[] = {&weapon1, &weapon2, &weapon3, &weapon4, &weapon5,
                                  &weapon6, &weapon7, &weapon8, &weapon9};
  for (int i = 0; i < 9; ++i) *weapons[i] = LoadWeapon(reader, "weapon" + std::to_string(i + 1), *weapons[i]);
  common = reader.Colour("common", common);
  uncomon = reader.Colour("uncomon", uncomon);
  rare = reader.Colour("rare", rare);
  mythical = reader.Colour("mythical", mythical);
  MainGold = reader.Colour("MainGold", MainGold);
  LockColor = reader.Colour("LockColor", LockColor);
  if (reader.Has("CoinsSprite")) {
    const std::string path = reader.String("CoinsSprite", "");
    // An empty path keeps the current sprite.
    if (!path.empty()) CoinsSprite = Sprite::Load(path);
  }
  if (reader.Has("perkSprites")) {
    // A list in the file replaces the old one whole and is not merged with it. File order matters,
    // since a sprite's position is its perk kind's number.
    perkSprites.clear();
    for (const std::string& path : reader.Strings("perkSprites")) perkSprites.push_back(Sprite::Load(path));
    // A wrong count is only reported and the list stays as read, so code indexing it by perk
    // number cannot assume nine entries.
    if (perkSprites.size() != 9) {
      reader.Report("perkSprites", "holds " + std::to_string(perkSprites.size()) + " sprites; one per perk kind (9)");
    }
  }
}
