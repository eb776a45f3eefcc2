#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/foundation/CashEny.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/kinds/ItemType.h"

class ScriptableItem;

// Item templates come from the item template store, which reports a missing one itself.
template <>
struct CashEnyLoader<const ScriptableItem*> {
  static constexpr bool kReportsMissing = true;
  static const ScriptableItem* Load(const std::string& path);
  static bool Holds(const ScriptableItem* asset) { return asset != nullptr; }
};

// One-line calls on the game's enumerations: the foundation's keyed loads, quality colours,
// weapon test and random picks (EnumExtentionsBase), and the item templates and icons by
// item kind.
class EnumExtentions : public EnumExtentionsBase {
 public:
  // From the "Items" folder through the cache.
  static const ScriptableItem* LoadItem(ItemType key);
  // The icon of an item kind: an ammunition template's icon, a weapon template's gun.
  // A kind with neither reports "Рот ебал" and has no icon (null).
  static std::shared_ptr<Sprite> GetSprite(ItemType type);
};
