/*
 * Registers three functions that read the live battle each time they are called and reduce it to
 * one number each. They capture nothing, so they hold no scene object, and a missing wall or
 * manager still gives a value.
 */
#include "game/battle/BattleDigest.h"

#include "engine/core/DigestHash.h"
#include "engine/replay/WorldDigest.h"
#include "engine/scene/World.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Wall.h"
#include "game/items/Inventory.h"

void AddBattleDigest() {
  WorldDigest::AddPart("hit points", [] {
    DigestHash hash;
    for (const EnemyHelth* enemy : World::FindObjectsOfType<EnemyHelth>()) hash.Add(enemy->hp);
    if (const Wall* wall = Wall::I.Get()) hash.Add(wall->WallHP).Add(wall->MaxWallHP);
    return hash.Value();
  });
  WorldDigest::AddPart("coins", [] {
    const HoldvaneGameManager* manager = HoldvaneGameManager::instance();
    // Both amounts become unsigned before they are added, so a huge sum wraps around. Gold moved
    // from the run to the save leaves the sum unchanged.
    const int run = manager != nullptr ? manager->GetGold() : 0;
    return static_cast<std::uint32_t>(Inventory::GetAllCoins()) + static_cast<std::uint32_t>(run);
  });
  WorldDigest::AddPart("stage", [] {
    const HoldvaneGameManager* manager = HoldvaneGameManager::instance();
    return static_cast<std::uint32_t>(manager != nullptr ? manager->CurrentStage : 0);
  });
}
