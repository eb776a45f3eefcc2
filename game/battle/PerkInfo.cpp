/*
 * Looks up a perk's hint by its kind and its icon in the scene's asset catalogue.
 */
#include "game/battle/PerkInfo.h"

#include "engine/core/Console.h"
#include "engine/render/Sprite.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/LocalisationExt.h"

std::string PerkInfo::GetHint(const Perk& perk) { return LocalisationExt::GetPerkHint(perk.perkTipe); }

std::shared_ptr<Sprite> PerkInfo::GetSprite(const Perk& perk) {
  const GameAssets* assets = GameAssets::Instance.Get();
  if (assets == nullptr) {
    Console::Warning("No scene catalogue: the perk has no icon");
    return nullptr;
  }
  const int kind = static_cast<int>(perk.perkTipe);
  // Kind 3 takes element 3, while 0, 9 and negative values take element 0, so a stray value from a
  // save cannot index outside the kinds.
  const int index = kind >= 1 && kind <= 8 ? kind : 0;
  return Extensions::GetSafe(assets->perkSprites, index);
}
