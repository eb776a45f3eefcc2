/*
 * Leaves a boss's loot and plays its heavy landing. SpawnWeapon picks kinds from saved progress
 * and the current stage, and DropKind makes each one an item at the boss's position. The chance
 * drop and the stage drop are independent, so one boss can leave both.
 */
#include "game/battle/Boss.h"

#include "engine/core/Random.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundManager.h"
#include "game/items/EnumExtentions.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveSystem.h"

namespace {
void DropKind(Vector3 at, ItemType kind, int lvl, int amount) {
  // Create needs the item's class, so any kind that is not a weapon is made as ammunition.
  if (EnumExtentions::IsWeapon(kind)) {
    auto item = ItemFabrica::Create<WeaponItem>(kind, ItemQuality::common, lvl);
    if (item && amount > 1) item->amountInStack = amount;
    DroppingItem::SpawnDroppingItem(at, item);
  } else {
    auto item = ItemFabrica::Create<AmmoItem>(kind, ItemQuality::common, lvl);
    if (item && amount > 1) item->amountInStack = amount;
    DroppingItem::SpawnDroppingItem(at, item);
  }
}
}  // namespace

void Boss::SpawnWeapon() {
  const float r = Random::Range(0.0f, 100.0f);
  const int best = SaveSystem::maxStage;
  // With a best stage of 7, kinds numbered up to 7 or from 20 upward qualify. The pick drops only
  // when r exceeds 99, about one time in a hundred.
  const ItemType kind = EnumExtentions::Random<ItemType>([best](ItemType t) {
    if (t == ItemType::None || t == ItemType::StandartAmmo) return false;
    const int v = static_cast<int>(t);
    return v <= best || v >= 20;
  });
  const Vector3 at = transform()->position();
  if (r > 99.0f) DropKind(at, kind, 1, 1);
  if (best > 10) return;
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  const int stage = gm != nullptr ? gm->CurrentStage : 0;
  // A sure pistol for reaching stage 5 with a saved best of at most 4; with a best of 5 it is
  // gone. Without a manager the stage is 0 and neither line applies.
  if (best <= 4 && stage == 5) DropKind(at, ItemType::Pistol, 1, 1);
  if (best <= 9 && stage == 10) DropKind(at, ItemType::Pistol, 3, 2);
}

void Boss::Fall() {
  SoundManager::PlaySound(Sound::BossFall);
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->ShakeCamera(kFallShake, kFallShakeSeconds);
}
