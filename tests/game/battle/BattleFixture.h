#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/Wall.h"
#include "game/debug/BattleTesterKeys.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"
#include "game/persistence/SaveSystem.h"
#include "tests/support/HeadlessGame.h"

// The real battle scene "Holdvane", headless, on a data folder of its own, with a recorder of
// the bus channels the flows are told by.
class BattleFixture : public ::testing::Test {
 protected:
  static std::string Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto path = std::filesystem::temp_directory_path() /
                      ("holdvane-battle-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
  }
  static EngineSetup BattleSetup() {
    EngineSetup setup = HeadlessGame::TestSetup(11);
    setup.dataFolder = Folder();
    return setup;
  }

  BattleFixture() : game(BattleSetup()) {}
  explicit BattleFixture(const EngineSetup& setup) : game(setup) {}

  // Loads a fresh copy of the battle scene and listens to it.
  void Build() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Holdvane"));
    Listen();
  }
  // A run snapshot in the preference store, as a completed stage leaves it.
  void Snapshot(int stage, int hp, int maxHp, std::vector<bool> compleated = {false, false}, bool firstDeath = true) {
    TempSaveObject record;
    record.Temp_stage = stage;
    record.Temp_BarrikadeHP = hp;
    record.Temp_BarrikadeMaxHP = maxHp;
    record.Temp_compleated = std::move(compleated);
    record.FirstDeath = firstDeath;
    record.Perks = std::vector<Perk>{};
    Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
  }
  TempSaveObject Saved() {
    auto read = SaveSystem::DeserializeObject<TempSaveObject>(Prefs::GetString(SaveSystem::TempSaveKey));
    EXPECT_TRUE(read.has_value());
    return read.value_or(TempSaveObject{});
  }

  HoldvaneGameManager* gm() const { return BattleRefs::HoldvaneGM.Get(); }
  EnemySpawner* spawner() const { return gm()->enemySpawner.Get(); }
  ::Wall* wall() const { return gm()->GetWall(); }
  ::Player* player() const { return Player::I(); }
  double Now() const { return Time::timeAsDouble; }

  // Steps until the condition holds or the seconds run out; whether it held.
  template <class F>
  bool StepUntil(F condition, double seconds) {
    const double end = Now() + seconds;
    while (!condition()) {
      if (Now() > end) return false;
      game.StepFrames(1);
    }
    return true;
  }
  // Plays on, killing every enemy as soon as it appears, until the stage completes.
  bool KillUntilComplete(double seconds) {
    return StepUntil(
        [this] {
          BattleTesterKeys::KillAll();
          return completed > 0;
        },
        seconds);
  }

  HeadlessGame game;
  int completed = 0;
  int fallingWalls = 0;
  std::vector<int> attackWall;
  std::vector<int> attackPlayer;
  std::vector<bool> deaths;
  std::vector<std::pair<UIEvents, double>> panels;

 private:
  void Listen() {
    MyEventSystem::ListenerId id;
    id.receiver = this;
    MyEventSystem::StartListening(EventKey::StageComplete, id, [this] { ++completed; });
    MyEventSystem::StartListening(EventKey::FallingWalls, id, [this] { ++fallingWalls; });
    MyEventSystem::StartListening<int>(EventKey::AttackWall, id, [this](const int& d) { attackWall.push_back(d); });
    MyEventSystem::StartListening<int>(EventKey::AttackPlayer, id, [this](const int& d) { attackPlayer.push_back(d); });
    MyEventSystem::StartListening<bool>(EventKey::PlayerDeath, id, [this](const bool& f) { deaths.push_back(f); });
    MyEventSystem::StartListening<UIEvents>(EventKey::ShowEventPanel, id,
                                            [this](const UIEvents& p) { panels.emplace_back(p, Now()); });
  }
};
