#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleGM.h"
#include "game/battle/BattleHud.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/EnemysSettings.h"
#include "game/battle/TargetsToEnemy.h"
#include "game/battle/Wall.h"
#include "game/foundation/UIEvents.h"
#include "game/items/IItem.h"
#include "game/kinds/Perk.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/TempSaveObject.h"

// Drives one stage of a run in the battle scene: restores the run snapshot (or starts a new
// run), starts the wave, and reacts to stage completion, the player's death and the end of
// the run. Gold and items picked up stay here until the run ends.
class HoldvaneGameManager : public BattleGM<HoldvaneGameManager> {
 public:
  using TempSaveObject = ::TempSaveObject;
  // The preference key of the run snapshot (the one SaveSystem holds).
  static inline const std::string& TempSaveKey = SaveSystem::TempSaveKey;
  static constexpr int kLevelUpStages[] = {1, 2, 3, 5, 8, 12, 20, 32, 40, 50, 60};

  Ref<EnemySpawner> enemySpawner;
  Ref<::Wall> Wall;
  Ref<GameObject> FirstTarget;
  Ref<BattleHud> uI;
  EnemysSettings enemysSettings;
  Ref<GameObject> EffectsRoot;
  bool _firstDeath = true;
  std::vector<bool> compleated{false, false};
  int TemporaryGold = 0;
  // The run's number (SaveSystem::NextRunID), carried in its snapshot.
  int RunID = 0;
  std::shared_ptr<ItemList> TemporaryItems = std::make_shared<ItemList>();
  float GroundTop = -1.0f;  // world y of the ground line the enemies walk on
  bool lvlUp = false;
  static inline bool IsMobile = false;
  static inline bool AutoShooting = false;

  int ExecutionOrder() const override { return -1; }

  // The player's node, the wall point, or nothing.
  GameObject* GetTargetToEnemy(TargetsToEnemy target) const;
  const EnemysSettings& GetEnemySettings() const { return enemysSettings; }
  ::Wall* GetWall() const { return Wall.Get(); }
  int GetGold() const { return TemporaryGold; }
  std::shared_ptr<ItemList> GetTemporaryItemList() const { return TemporaryItems; }
  void AddGold(int gold);
  void AddTemporaryitem(std::shared_ptr<IItem> item);
  void UIUpdate();
  void ResetWallHP();

  // The jitter shake of every shot and ricochet (0.01, 0.1): the camera rig stops placing the
  // camera for `timer` seconds while the camera trembles by `intensity` world units.
  void ShakeCamera(float intensity, float timer);
  // The jitter alone, with the rig left as it is.
  void StatickShakeCamera(float intensity, float timer);
  // The noise shake of the scene's camera rig for `time` seconds.
  void ShakeCamera(float amplitude, float frequency, float time);

  // Writes the run snapshot to the preference store and flushes it to disk.
  void Save();
  // Restores the run snapshot; false (nothing changed) when there is none, it is unreadable
  // or it holds more than a run can reach (RunBounds; logged with the field).
  bool Load();
  // Deletes the run snapshot.
  void ClearTempSaves();
  // The scripted drops of a new player's first stages, at the object named "Drop".
  void DropItem();
  void PlayerResurrect();
  void ShowADD();
  // Writes the snapshot once more just before the scene is reloaded for the next stage, so
  // nothing gathered since the completion is lost; nothing unless this scene's stage is
  // complete and the run goes on.
  void SaveBeforeReload();

  // Bus listeners.
  void OnPlayerDeath(bool firstDeathCheck);
  void OnStageCompleate();
  void OnQuit(UIEvents uIEvents);

  // Whether this scene's run has ended (the result was reached).
  bool RunEnded() const { return death_ == Death::Ended; }
  bool StageCompleted() const { return stageCompleted_; }
  // The perks this run took: the live list until the run ends, then the list it ended with.
  const std::vector<Perk>& RunPerks() const;
  // The best stage before this run's end raised it (the save's best while the run goes on).
  int BestBeforeRun() const;

 protected:
  void AwakeSingleton() override;
  void StartPlayer() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Where the player's death stands: the offer or the result is waited for, or the run is over.
  enum class Death { None, OfferPending, ResultPending, Ended };
  Routine DelayedSpawn();
  Routine OfferAfter(double seconds);
  Routine ResultAfter(double seconds);
  void CreditPickups();

  Death death_ = Death::None;
  RoutineHandle deathRoutine_;
  bool stageCompleted_ = false;
  std::vector<Perk> perksAtEnd_;
  int bestBeforeEnd_ = 0;
};
