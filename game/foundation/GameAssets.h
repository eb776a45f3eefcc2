#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/kinds/ItemType.h"

class DataReader;
class WeaponData;

// The scene's catalogue of effect templates, dropped-item templates, weapon templates,
// quality colours and sprites. Every scene with play in it holds one; Init publishes it.
// Scene builders fill it with Load from the catalogue data file.
class GameAssets : public Component {
 public:
  static inline Ref<GameAssets> Instance;

  // Partickles
  Template bloodSpray;
  Template shootEff;
  Template magaz;
  Template SimpleShel;
  Template RevolwerShell;
  // ============
  Template DroppingItemPrefab;
  Template DroppingAmmoPrefab;
  Template DroppingCoins;
  // Only weapon1 is read: the fallback template of a weapon kind whose template is not one
  // (WeaponItem::GetData).
  const WeaponData* weapon1 = nullptr;
  const WeaponData* weapon2 = nullptr;
  const WeaponData* weapon3 = nullptr;
  const WeaponData* weapon4 = nullptr;
  const WeaponData* weapon5 = nullptr;
  const WeaponData* weapon6 = nullptr;
  const WeaponData* weapon7 = nullptr;
  const WeaponData* weapon8 = nullptr;
  const WeaponData* weapon9 = nullptr;
  Color common{0.604f, 0.627f, 0.651f, 1.0f};
  Color uncomon{0.298f, 0.686f, 0.314f, 1.0f};
  Color rare{0.184f, 0.502f, 0.929f, 1.0f};
  Color mythical{0.608f, 0.318f, 0.878f, 1.0f};
  std::shared_ptr<Sprite> CoinsSprite;
  std::vector<std::shared_ptr<Sprite>> perkSprites;  // one per perk kind, by its number
  Color MainGold{0.957f, 0.773f, 0.259f, 1.0f};
  Color LockColor{0.663f, 0.694f, 0.737f, 1.0f};

  // The weapon template of an item kind (null when it has none), for the weapon fields of
  // the data file. The item templates live above the catalogue, so they install this
  // (ItemTemplates); while it is missing those fields are reported and keep their value.
  static inline const WeaponData* (*WeaponTemplate)(ItemType type) = nullptr;

  // Publishes the loaded scene's catalogue (none: Instance reads as empty).
  static void Init();

  // Fills the fields from a catalogue data file ("Settings/GameAssets" in the assets);
  // what the file lacks keeps its value, what it gets wrong is reported.
  void Load(const std::string& dataPath = "Settings/GameAssets");
  void Load(DataReader& reader);
};
