#include "game/items/Feature.h"

#include "engine/core/Console.h"
#include "game/items/ItemMath.h"

void Feature::UseFeature(Vector3 targetposition, Enemy* enemy, GameObject* gameObject) const {
  Console::Info("UseFeature " + EnumName(Type));
  switch (Type) {
    case Features::Explosive:
      if (Battle.Explosion) Battle.Explosion(*this, targetposition);
      break;
    case Features::Pyro:
      if (Battle.Incendiary) Battle.Incendiary(*this, targetposition, enemy, gameObject);
      break;
    case Features::Ricochet:
      if (Battle.Ricochet) Battle.Ricochet(*this, targetposition, enemy);
      break;
    default:
      break;
  }
}

std::vector<Enemy*> Feature::ExplosionTargets(const std::vector<Enemy*>& inRadius) {
  if (inRadius.size() < 3) return inRadius;
  return {inRadius.front()};
}

int Feature::IncendiaryTickDamage(int maxDamage) const {
  return ItemMath::RoundToEven(BaseValue * static_cast<float>(maxDamage) * 0.1f);
}
