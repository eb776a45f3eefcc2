/*
 * Finds the template and the icon of an item kind. LoadItem goes through the cache, whose loader
 * here turns the last part of the path back into an ItemType by name and asks the template store
 * for it.
 */
#include "game/items/EnumExtentions.h"

#include "engine/core/Console.h"
#include "game/items/AmmoData.h"
#include "game/items/ItemTemplates.h"
#include "game/items/ScriptableItem.h"
#include "game/items/WeaponData.h"

const ScriptableItem* CashEnyLoader<const ScriptableItem*>::Load(const std::string& path) {
  // With no slash in the path, npos + 1 wraps to 0 and the whole path is the name.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  for (const auto& [value, valueName] : EnumTraits<ItemType>::entries) {
    if (name == valueName) return ItemTemplates::Load(value);
  }
  Console::Error("LoadPrefab => GameAssets/" + name + "  is Null");
  return nullptr;
}

const ScriptableItem* EnumExtentions::LoadItem(ItemType key) {
  return CashEny<const ScriptableItem*, ItemType>::Load(key, "Items");
}

std::shared_ptr<Sprite> EnumExtentions::GetSprite(ItemType type) {
  const ScriptableItem* data = LoadItem(type);
  // Casting a null template gives null, so a missing one falls through both tests to the error
  // below. A template with an empty art name returns null without a report.
  if (const auto* ammo = dynamic_cast<const AmmoData*>(data)) {
    return ammo->iconItem.empty() ? nullptr : Sprite::Load(ammo->iconItem);
  }
  if (const auto* weapon = dynamic_cast<const WeaponData*>(data)) {
    return weapon->Gun.art.empty() ? nullptr : Sprite::Load(weapon->Gun.art, {weapon->Gun.length, 0.0f});
  }
  // No template of either class: nothing to draw. Reported, not thrown, so a missing
  // template file cannot take the interface down.
  Console::Error("Рот ебал (" + EnumName(type) + ": no ammunition or weapon template, no icon)");
  return nullptr;
}
