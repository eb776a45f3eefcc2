#include "game/battle/HoldvaneGameManager.h"

#include "engine/prefs/Prefs.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/Log.h"
#include "game/foundation/Refs.h"
#include "game/persistence/SaveSystem.h"

void HoldvaneGameManager::AwakeSingleton() {
  Refs::HoldvaneGM = this;
  Refs::EffectsRoot = EffectsRoot;
}

void HoldvaneGameManager::StartPlayer() {
  player = Player::I();
  if (::Player* p = player.Get()) p->Init();
}

void HoldvaneGameManager::Save() {
  TempSaveObject record;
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
  Prefs::SetString(TempSaveKey, SaveSystem::SerializeObject(record));
  Prefs::Save();
}

void HoldvaneGameManager::Load() {
  if (!Prefs::HasKey(TempSaveKey)) return;
  const std::string text = Prefs::GetString(TempSaveKey);
  Log::Info(text);
  const auto read = SaveSystem::DeserializeObject<TempSaveObject>(text);
  if (!read) return;
  const TempSaveObject& record = *read;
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
}

void HoldvaneGameManager::ClearTempSaves() { Prefs::DeleteKey(TempSaveKey); }
