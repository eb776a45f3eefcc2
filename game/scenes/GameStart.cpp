/*
 * Hands the engine the game's scene builders and the functions that clear the game's static state,
 * then starts the engine. RegisterGame comes first so that both are in place when
 * EngineStart::Start runs. Each reset has a name and captures nothing: it works on statics alone,
 * so it depends on no object that may be gone when it is called. A new static holder or cache
 * needs its own line in RegisterGameResets, or its value carries over into the next start.
 */
#include "game/scenes/GameStart.h"

#include "engine/runtime/EngineStart.h"
#include "engine/runtime/ProcessReset.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Blood.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/Wall.h"
#include "game/foundation/FrameFunctions.h"
#include "game/foundation/GameCameraLink.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Log.h"
#include "game/foundation/PoolObjects.h"
#include "game/foundation/Refs.h"
#include "game/foundation/SoundManager.h"
#include "game/items/Feature.h"
#include "game/items/IItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemTemplates.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/ScriptableItem.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VersionData.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/UI.h"

namespace {
// The game's static holders and caches. The per-kind asset caches (CashEny) register
// themselves when first filled.
void RegisterGameResets() {
  ProcessReset::Register("Refs", [] {
    BattleRefs::HoldvaneGM = nullptr;
    Refs::BattleGM = nullptr;
    Refs::EffectsRoot = nullptr;
    BattleRefs::PlayerAIM = nullptr;
  });
  // Handlers subscribed during one start would otherwise still be called in the next, beside the
  // newly subscribed ones.
  ProcessReset::Register("GameEvents", [] {
    GameEvents::OnBulletCountChange.Clear();
    ItemEvents::OnEquip.Clear();
    BattleEvents::OnEnemyTakeDamage.Clear();
  });
  ProcessReset::Register("Log", [] { Log::SetSink(nullptr); });
  ProcessReset::Register("UI", [] {
    UI::NextSc.clear();
    UI::HintLearned = false;
  });
  ProcessReset::Register("ItemPanel", [] { ItemPanel::Item.reset(); });
  // The two containers are static and outlive the instance, so they are emptied with it; a pool
  // made later would otherwise find entries from before the reset.
  ProcessReset::Register("PoolObjects", [] {
    PoolObjects::instance = nullptr;
    PoolObjects::poolInstances.clear();
    PoolObjects::updateData.clear();
  });
  ProcessReset::Register("SoundManager", [] { SoundManager::ResetState(); });
  ProcessReset::Register("LocalisationExt", [] { LocalisationExt::ResetState(); });
  ProcessReset::Register("GameCameraLink", [] { GameCameraLink::ResetState(); });
  ProcessReset::Register("ItemTemplates", [] { ItemTemplates::Clear(); });
  ProcessReset::Register("Feature", [] { Feature::Battle = {}; });
  ProcessReset::Register("Inventory", [] { Inventory::ResetState(); });
  // The equipment's own fields are one state, reset with the engine's services.
  ProcessReset::Register("BattleRefs.Weapon", [] { BattleRefs::Weapon = nullptr; });
  ProcessReset::Register("IItem", [] { IItem::ResetIdentities(); });
  // Clears IsLoaded too, so the next start reads the save file again instead of going on with the
  // progress in memory.
  ProcessReset::Register("SaveSystem", [] { SaveSystem::ResetState(); });
  ProcessReset::Register("VersionData", [] { VersionData::ResetState(); });
  ProcessReset::Register("LoadSceneManager", [] { LoadSceneManager::ResetState(); });
  ProcessReset::Register("FrameFunctions", [] { FrameFunctions::ResetState(); });
  // The counts belong to a battle that may have been cut short; left alone, they would be carried
  // into the first battle after the reset.
  ProcessReset::Register("Battle", [] {
    EnemySpawner::DisplayedEnemyCount = 0;
    EnemySpawner::CurDestroyEnemyCount = 0;
    HoldvaneGameManager::IsMobile = false;
    HoldvaneGameManager::AutoShooting = false;
    Wall::I = nullptr;
    Blood::instance = nullptr;
    DroppingItem::ResetState();
  });
  ProcessReset::Register("AdManager", [] {
    AdManager::FullscreenLoaded = false;
    AdManager::RewardedLoaded = false;
    AdManager::OnRewarded.Clear();
    AdManager::OnRewardedEror.Clear();
  });
}
}  // namespace

void RegisterGame() {
  RegisterGameScenes();
  RegisterGameResets();
}

// The engine's answer and error text are passed on unchanged. A failed start leaves the
// registrations in place, and another attempt just repeats them.
bool StartGame(const EngineSetup& setup, std::string& error) {
  RegisterGame();
  return EngineStart::Start(setup, error);
}
