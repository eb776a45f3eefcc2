#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/battle/Wall.h"
#include "game/foundation/GM.h"
#include "game/items/IItem.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/TempSaveObject.h"

// The battle scene's manager. (Stand-in until the battle is built: it registers itself in
// Refs like the real one and keeps the run state that the run snapshot carries.)
class HoldvaneGameManager : public GM<HoldvaneGameManager> {
 public:
  using TempSaveObject = ::TempSaveObject;
  // The preference key of the run snapshot (the one SaveSystem holds).
  static inline const std::string& TempSaveKey = SaveSystem::TempSaveKey;

  Ref<GameObject> EffectsRoot;
  Ref<::Wall> Wall;
  bool _firstDeath = true;
  std::vector<bool> compleated{false, false};
  int TemporaryGold = 0;
  std::shared_ptr<ItemList> TemporaryItems = std::make_shared<ItemList>();

  int ExecutionOrder() const override { return -1; }

  // Writes the run snapshot to the preference store and flushes it to disk.
  void Save();
  // Restores the run snapshot when there is a readable one; otherwise changes nothing.
  void Load();
  // Deletes the run snapshot.
  void ClearTempSaves();

 protected:
  void AwakeSingleton() override;
  void StartPlayer() override;
};
