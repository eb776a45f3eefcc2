/*
 * Passes a bullet's feature on to the matching effect installed in Battle, and works out the
 * incendiary damage per tick.
 */
#include "game/items/Feature.h"

#include "game/foundation/Log.h"
#include "game/items/ItemMath.h"

void Feature::UseFeature(Vector3 targetposition, Component* enemy, GameObject* gameObject) const {
  Log::Info("UseFeature " + EnumName(Type));  // once per bullet: the quiet log, not the console
  switch (Type) {
    case Features::Explosive:
      Explosion(targetposition);
      break;
    case Features::Pyro:
      Incendiary(targetposition, enemy, gameObject);
      break;
    case Features::Ricochet:
      Ricochet(targetposition, enemy);
      break;
    default:
      break;
  }
}

void Feature::Explosion(Vector3 targetposition) const {
  // Calling an empty std::function throws, so an effect that is not installed yet is skipped; the
  // other two effects do the same.
  if (Battle.Explosion) Battle.Explosion(*this, targetposition);
}

void Feature::Incendiary(Vector3 targetposition, Component* enemy, GameObject* gameObject) const {
  if (Battle.Incendiary) Battle.Incendiary(*this, targetposition, enemy, gameObject);
}

void Feature::Ricochet(Vector3 targetposition, Component* enemy) const {
  if (Battle.Ricochet) Battle.Ricochet(*this, targetposition, enemy);
}

int Feature::IncendiaryTickDamage(int maxDamage) const {
  // BaseValue 1.2 and maxDamage 50 give 1.2 x 50 x 0.1 = 6 per tick.
  return ItemMath::RoundToEven(BaseValue * static_cast<float>(maxDamage) * 0.1f);
}
