#include "game/battle/HoldvaneGameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/CameraShake.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RunBounds.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Refs.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "game/items/ItemMath.h"
#include "game/items/PlayerEquipment.h"
#include "game/persistence/SaveSystem.h"

GameObject* HoldvaneGameManager::GetTargetToEnemy(TargetsToEnemy target) const {
  switch (target) {
    case TargetsToEnemy::Player:
      // This is the reference's own check, not the Player::isAlive flag that PlayerDeath clears.
      return player.IsAlive() ? player->gameObject() : nullptr;
    case TargetsToEnemy::Wall:
      return FirstTarget.Get();
  }
  return nullptr;
}

void HoldvaneGameManager::AddGold(int gold) {
  TemporaryGold = ItemMath::AddSaturating(TemporaryGold, gold);
  // A coin still flying when the run paid out lands in the inventory at once: nothing the
  // run gathered is lost.
  if (RunEnded()) {
    Inventory::AddCoins(gold);
    if (SaveSystem::Save()) Console::Info(fmt::format("Run {} paid {} more gold", RunID, gold));
  }
  UIUpdate();
}

// A null item is still stored in the list, and OnQuit skips it when paying out. After the run has
// ended the item must go to the inventory here, because OnQuit has already walked the list and
// will not do so again.
void HoldvaneGameManager::AddTemporaryitem(std::shared_ptr<IItem> item) {
  if (!TemporaryItems) TemporaryItems = std::make_shared<ItemList>();
  TemporaryItems->push_back(item);
  if (RunEnded() && item) {
    Inventory::AddItem(item);
    SaveSystem::Save();
  }
}

void HoldvaneGameManager::UIUpdate() {
  if (BattleHud* hud = uI.Get()) hud->UIDisplayed();
}

// Leaves the wall's HP as it is and only sends its current percentage to the HUD bar, so call it
// after the wall has changed.
void HoldvaneGameManager::ResetWallHP() {
  BattleHud* hud = uI.Get();
  ::Wall* wall = Wall.Get();
  if (hud != nullptr && wall != nullptr) hud->DefBarSetHP(wall->GetPercentHP());
}

void HoldvaneGameManager::ShakeCamera(float intensity, float timer) {
  StartRoutine(CameraShake::HoldRig(virtualCamera, timer));
  StatickShakeCamera(intensity, timer);
}

void HoldvaneGameManager::StatickShakeCamera(float intensity, float timer) {
  CameraShake::StatickShakeCamera(intensity, timer);
}

void HoldvaneGameManager::ShakeCamera(float amplitude, float frequency, float time) {
  StartRoutine(Extensions::SetShakeCamera(virtualCamera, amplitude, frequency, time));
}

void HoldvaneGameManager::AwakeSingleton() {
  BattleRefs::HoldvaneGM = this;
  Refs::BattleGM = this;
  Refs::EffectsRoot = EffectsRoot;
  if (BattleHud* hud = uI.Get()) hud->INLocationInit();
  // The snapshot of a run already paid out (the program ended before the snapshot's removal
  // reached the disk) must not be played, and paid, again.
  SaveSystem::DiscardPaidSnapshot();
  bool restored = false;
  if (Prefs::HasKey(TempSaveKey)) {
    restored = Load();
    // A snapshot that cannot be read or is refused restores nothing: the run starts afresh
    // (its first completed stage writes the new run's snapshot over it).
    if (!restored) {
      Console::Warning(
          "The run snapshot could not be read or is out of bounds; a new run starts with a new wall "
          "(30/30)");
    }
  }
  if (!restored) {
    // A new run: nothing of an earlier run's perks or stock stays in memory.
    PlayerStats::ResetPerks();
    PlayerEquipment::ResumedStock.reset();
    if (::Wall* wall = Wall.Get()) wall->SetHP(RunBounds::kStartWallHP);
    RunID = SaveSystem::NextRunID();
  }
  // The HUD counts this stage's wave from the first frame, not the last stage's remainder.
  if (EnemySpawner* spawner = enemySpawner.Get()) EnemySpawner::DisplayedEnemyCount = spawner->WaveSize(CurrentStage);
  UIUpdate();
  IsMobile = true;
}

void HoldvaneGameManager::StartPlayer() {
  player = Player::I();
  if (::Player* p = player.Get()) p->Init();
}

// The wave is only scheduled here: DelayedSpawn waits before it calls the spawner. The bar is set
// now because Load writes the wall's fields directly and leaves the HUD alone.
void HoldvaneGameManager::OnStart() {
  GMBase::OnStart();
  StartRoutine(DelayedSpawn());
  ResetWallHP();
  if (CurrentStage > 0 && SaveSystem::maxStage > 0 && Random::Value() > 0.5f) ShowADD();
}

void HoldvaneGameManager::OnEnable() {
  MyEventSystem::StartListening(EventKey::PlayerDeath, this, &HoldvaneGameManager::OnPlayerDeath);
  MyEventSystem::StartListening(EventKey::StageComplete, this, &HoldvaneGameManager::OnStageCompleate);
  MyEventSystem::StartListening(EventKey::ShowEventPanel, this, &HoldvaneGameManager::OnQuit);
}

// Mirrors OnEnable pair by pair; a listener added there needs its removal here.
void HoldvaneGameManager::OnDisable() {
  MyEventSystem::StopListening(EventKey::PlayerDeath, this, &HoldvaneGameManager::OnPlayerDeath);
  MyEventSystem::StopListening(EventKey::StageComplete, this, &HoldvaneGameManager::OnStageCompleate);
  MyEventSystem::StopListening(EventKey::ShowEventPanel, this, &HoldvaneGameManager::OnQuit);
}

// CurrentStage is read again after the wait, so the spawner gets the value of that moment. Stage 0
// waits one frame instead of a second.
Routine HoldvaneGameManager::DelayedSpawn() {
  if (CurrentStage != 0) {
    co_await WaitSeconds(1.0);
  } else {
    co_await NextFrame();
  }
  if (EnemySpawner* spawner = enemySpawner.Get()) spawner->StartSpawn(CurrentStage);
}

void HoldvaneGameManager::OnStageCompleate() {
  if (death_ == Death::Ended) return;
  lvlUp = false;
  if (std::find(std::begin(kLevelUpStages), std::end(kLevelUpStages), CurrentStage) != std::end(kLevelUpStages)) {
    if (::Player* p = Player::I()) p->LvlUp();
  }
  if (CurrentStage >= 0) {
    // A restored run may lie beyond the list: it grows to reach the stage.
    if (static_cast<std::size_t>(CurrentStage) >= compleated.size()) {
      compleated.resize(static_cast<std::size_t>(CurrentStage) + 1, false);
    }
    compleated[static_cast<std::size_t>(CurrentStage)] = true;
  }
  // The stage count stops at the highest a snapshot may hold, and the list with it.
  if (CurrentStage < RunBounds::kMaxStage) CurrentStage += 1;
  if (compleated.size() < static_cast<std::size_t>(CurrentStage) + 1) compleated.push_back(false);
  stageCompleted_ = true;
  // What still rests or flies would go with the scene: it counts now, before the snapshot.
  CreditPickups();
  Save();
  if (!lvlUp && AutoShooting) {
    if (BattleHud* hud = uI.Get()) hud->NextLvlBtn();
  }
}

void HoldvaneGameManager::CreditPickups() {
  for (const Ref<DroppingItem>& pickup : DroppingItem::Live()) {
    if (DroppingItem* p = pickup.Get()) p->CreditToRun(*this);
  }
}

// Between a death and a revival death_ is not None, so a reload in that state writes no snapshot.
void HoldvaneGameManager::SaveBeforeReload() {
  if (stageCompleted_ && death_ == Death::None) Save();
}

// The first death reported with true spends _firstDeath and schedules the offer after 2 seconds.
// After a revival, the next death finds the flag false and goes to the result after 1 second. The
// flag travels in later snapshots, so the following stages of the run make no second offer. A
// report with false skips the offer and leaves the flag as it was.
void HoldvaneGameManager::OnPlayerDeath(bool firstDeathCheck) {
  // A death is reported once: a second report while dead only turns a pending offer into
  // the result (leaving the run during the delay); nothing follows a result.
  if (death_ == Death::Ended || death_ == Death::ResultPending) return;
  if (death_ == Death::OfferPending && firstDeathCheck) return;
  GameOver = true;
  // Stops an offer still waiting, so that it cannot open its panel after the result has been
  // scheduled.
  StopRoutine(deathRoutine_);
  if (firstDeathCheck && _firstDeath) {
    _firstDeath = false;
    death_ = Death::OfferPending;
    deathRoutine_ = StartRoutine(OfferAfter(2.0));
  } else {
    death_ = Death::ResultPending;
    deathRoutine_ = StartRoutine(ResultAfter(1.0));
  }
}

Routine HoldvaneGameManager::OfferAfter(double seconds) {
  co_await WaitSeconds(seconds);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Awake);
}

// This event also reaches the manager's own OnQuit, which is how a death finally ends the run.
Routine HoldvaneGameManager::ResultAfter(double seconds) {
  co_await WaitSeconds(seconds);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
}

// Accepted while the offer is pending, whether or not its panel has opened yet. Once a result is
// scheduled it is too late, since the payout would follow a player who is alive again.
void HoldvaneGameManager::PlayerResurrect() {
  if (death_ == Death::Ended || death_ == Death::ResultPending) {
    Console::Warning("A resurrection after the run's result is refused");
    return;
  }
  StopRoutine(deathRoutine_);
  // Reset before the event goes out, so a death reported from its listeners onwards counts as a
  // new one and is not swallowed by the OfferPending check.
  death_ = Death::None;
  MyEventSystem::TriggerEvent(EventKey::Awakining);
  if (BattleHud* hud = uI.Get()) hud->DefBarSetHP(100.0f);
  GameOver = false;
}

void HoldvaneGameManager::OnQuit(UIEvents uIEvents) {
  if (uIEvents != UIEvents::Result) return;
  if (death_ == Death::Ended) return;  // the run ends, and pays, once
  // What still rests or flies counts now, so the result shows it; later drops land by themselves.
  CreditPickups();
  death_ = Death::Ended;
  StopRoutine(deathRoutine_);
  perksAtEnd_ = PlayerStats::GetPerks();
  bestBeforeEnd_ = SaveSystem::GetMaxStage();
  PlayerStats::ResetPerks();
  ClearTempSaves();
  SaveSystem::SetMaxStage(CurrentStage);
  // The write that pays the run also records it as paid: a snapshot of it that outlives
  // this process (its removal reaches the disk with the next preference write) is then
  // known for what it is.
  SaveSystem::MarkRunPaid(RunID);
  Inventory::AddCoins(TemporaryGold);
  try {
    if (!TemporaryItems) {
      Console::Error("GetTemporaryItemList == NULL");
    } else {
      for (const auto& item : *TemporaryItems) {
        if (item) Inventory::AddItem(item);
      }
    }
  } catch (const std::exception& e) {
    Console::Error(e.what());
  }
  try {
    if (SaveSystem::Save()) {
      Console::Info(fmt::format("Run {} paid: {} gold and {} item(s) are in the save", RunID, TemporaryGold,
                                TemporaryItems ? TemporaryItems->size() : 0));
    }
  } catch (const std::exception& e) {
    Console::Error(e.what());
  }
}

const std::vector<Perk>& HoldvaneGameManager::RunPerks() const {
  return death_ == Death::Ended ? perksAtEnd_ : PlayerStats::GetPerks();
}

int HoldvaneGameManager::BestBeforeRun() const {
  return death_ == Death::Ended ? bestBeforeEnd_ : SaveSystem::GetMaxStage();
}

void HoldvaneGameManager::ShowADD() {
  if (AdManager::FullscreenLoaded && !AutoShooting) AdManager::FullscreenShow();
}

// The marker is looked up before the stage is checked, so a scene without it logs the warning at
// any stage. Stages outside 2 to 5 drop nothing.
void HoldvaneGameManager::DropItem() {
  GameObject* drop = GameObject::Find("Drop");
  if (drop == nullptr) {
    Console::Warning("No object named \"Drop\": the scripted drop is skipped");
    return;
  }
  const Vector3 at = drop->transform()->position();
  switch (CurrentStage) {
    case 2:
      DroppingItem::SpawnDroppingItem(at, ItemFabrica::Create<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1));
      break;
    case 3:
    case 5:
      DroppingItem::SpawnDroppingItem(at, ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1));
      break;
    case 4:
      DroppingItem::SpawnDroppingItem(at,
                                      ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1));
      break;
    default:
      break;
  }
}

void HoldvaneGameManager::Save() {
  TempSaveObject record;
  record.RunID = RunID;
  record.Temp_items = TemporaryItems;
  record.Temp_GoldAmount = TemporaryGold;
  record.Temp_stage = CurrentStage;
  if (::Wall* wall = Wall.Get()) {
    record.Temp_BarrikadeHP = wall->WallHP;
    record.Temp_BarrikadeMaxHP = wall->MaxWallHP;
  }
  record.FirstDeath = _firstDeath;
  record.Temp_compleated = compleated;
  record.Perks = PlayerStats::_perks;
  if (PlayerEquipment::IsInited) {
    record.Temp_SpecialAmmo = PlayerEquipment::SpecialStock(PlayerStats::CurAmmoType, PlayerStats::CurrentBulletCount);
  } else {
    record.Temp_SpecialAmmo = PlayerEquipment::ResumedStock;  // not handed to the supplies yet
  }
  std::string clamped;
  if (RunBounds::Clamp(record, clamped)) {
    Console::Warning("The run snapshot is written within the bounds of a run: " + clamped + " before");
  }
  Prefs::SetString(TempSaveKey, SaveSystem::SerializeObject(record));
  Prefs::Save();
}

bool HoldvaneGameManager::Load() {
  if (!Prefs::HasKey(TempSaveKey)) return false;
  const std::string text = Prefs::GetString(TempSaveKey);
  Log::Info(text);
  const auto read = SaveSystem::DeserializeObject<TempSaveObject>(text);
  if (!read) return false;
  const TempSaveObject& record = *read;
  // Bounds of what a run can reach: the snapshot is a preference value anyone can edit.
  std::string refused;
  if (!RunBounds::Check(record, refused)) {
    Console::Error("The run snapshot is refused: " + refused);
    return false;
  }
  // Absent lists (only in texts the game did not write) become empty ones.
  TemporaryItems = record.Temp_items ? record.Temp_items : std::make_shared<ItemList>();
  SaveSystem::RepairItems(*TemporaryItems, "run snapshot's");
  for (const auto& item : *TemporaryItems) {
    if (item) IItem::ReserveIdentity(item->ID);  // no item made later is given one of these
  }
  TemporaryGold = record.Temp_GoldAmount;
  CurrentStage = record.Temp_stage;
  if (::Wall* wall = Wall.Get()) {
    wall->WallHP = record.Temp_BarrikadeHP;
    wall->MaxWallHP = record.Temp_BarrikadeMaxHP;
  }
  Log::Info("Load " + std::to_string(record.Temp_BarrikadeHP) + " " + std::to_string(record.Temp_BarrikadeMaxHP));
  _firstDeath = record.FirstDeath;
  if (record.Temp_compleated) compleated = *record.Temp_compleated;
  Log::Info("Load из  префсов " + text);
  PlayerStats::_perks = record.Perks ? *record.Perks : std::vector<Perk>{};
  // Between stages of one process the supplies live on; a run resumed after a restart gets
  // the stock it had at this write.
  if (!PlayerEquipment::IsInited) PlayerEquipment::ResumedStock = record.Temp_SpecialAmmo;
  RunID = record.RunID;
  if (RunID == 0) {
    // A snapshot from before runs were numbered: it gets its number now, on disk at once,
    // so that its payout is recorded like any other.
    RunID = SaveSystem::NextRunID();
    Save();
  }
  return true;
}

void HoldvaneGameManager::ClearTempSaves() { Prefs::DeleteKey(TempSaveKey); }
