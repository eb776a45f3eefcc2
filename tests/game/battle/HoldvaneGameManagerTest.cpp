/*
 * Drives the run's manager through built battle scenes: stages completing, level-ups, deaths and
 * revives, scripted drops, and the snapshot that carries a run from one scene to the next. A test
 * that starts from saved state puts it in place before Build, because the scene reads it while
 * starting. It then steps the game by frames or seconds and reads the manager, the wall, the
 * recorded panels or the stored snapshot. Completing a stage writes the snapshot for the next one,
 * and the Result event pays the run out and removes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/core/Console.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RunBounds.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
class HoldvaneGameManagerTest : public BattleFixture {
 protected:
  // Matches on the first element of each recorded pair, so a test can tell a panel shown once from
  // one shown twice. Clearing panels restarts the count.
  int Count(UIEvents panel) const {
    return static_cast<int>(
        std::count_if(panels.begin(), panels.end(), [panel](const auto& p) { return p.first == panel; }));
  }
};

TEST_F(HoldvaneGameManagerTest, ANewRunCompletesStageOneIntoTheSnapshot) {
  Build();
  // The list is indexed by stage number. At stage 1 it holds slots 0 and 1; completing the stage
  // sets slot 1 and appends slot 2 for the stage that follows, which gives the three entries
  // expected in the snapshot below.
  EXPECT_EQ(gm()->compleated, (std::vector<bool>{false, false}));
  EXPECT_EQ(wall()->GetHp(), 30);
  EXPECT_TRUE(HoldvaneGameManager::IsMobile);
  ASSERT_TRUE(KillUntilComplete(30.0));
  EXPECT_EQ(spawner()->Released(), 5);
  EXPECT_EQ(gm()->CurrentStage, 2);
  // The flag speaks of the stage just finished, although CurrentStage has already moved on to 2.
  EXPECT_TRUE(gm()->lvlUp) << "stage 1 grants a level-up";
  EXPECT_EQ(player()->lvl, 2);
  EXPECT_EQ(Count(UIEvents::LevelUp), 1);
  const TempSaveObject saved = Saved();
  EXPECT_EQ(saved.Temp_stage, 2);
  EXPECT_EQ(saved.Temp_compleated, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(saved.Temp_BarrikadeMaxHP, 30);
  EXPECT_TRUE(saved.FirstDeath);
  EXPECT_EQ(saved.Temp_GoldAmount, gm()->TemporaryGold);
}

TEST_F(HoldvaneGameManagerTest, LevelUpsOnTheirStages) {
  Build();
  game.StepFrames(1);
  // One manager is reused for the whole loop and no frame is stepped inside it, so no scene change
  // intervenes. The reuse matters: a flag left set by a level-up stage would fail at the next
  // stage that grants none.
  for (int stage = 1; stage <= 61; ++stage) {
    const bool expected =
        std::find(std::begin(HoldvaneGameManager::kLevelUpStages), std::end(HoldvaneGameManager::kLevelUpStages),
                  stage) != std::end(HoldvaneGameManager::kLevelUpStages);
    gm()->CurrentStage = stage;
    gm()->OnStageCompleate();
    EXPECT_EQ(gm()->lvlUp, expected) << "stage " << stage;
    EXPECT_EQ(gm()->CurrentStage, stage + 1);
  }
}

TEST_F(HoldvaneGameManagerTest, AutoShootingGoesOnWithoutAButtonAndALevelUpTakesARandomPerk) {
  HoldvaneGameManager::AutoShooting = true;
  // Five slots, 0 to 4, is the length the list has for a run at stage 4.
  Snapshot(4, 30, 30, {false, false, false, false, false});
  Build();
  game.StepFrames(1);
  gm()->OnStageCompleate();  // stage 4: no level-up
  game.StepFrames(3);
  // The manager is looked up again after the steps because the scene has been replaced; a pointer
  // kept from before would belong to the old scene.
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->CurrentStage, 5) << "a new scene restored the next stage";
  EXPECT_TRUE(PlayerStats::GetPerks().empty());
  gm()->OnStageCompleate();  // stage 5: a level-up; the choice is made at random once the perk buttons stop
  EXPECT_TRUE(gm()->StageCompleted()) << "the scene that completed stage 5 waits for the choice";
  EXPECT_TRUE(PlayerStats::GetPerks().empty());
  game.StepSeconds(1.6);
  game.StepFrames(4);
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->CurrentStage, 6);
  EXPECT_FALSE(gm()->StageCompleted()) << "a new scene for stage 6";
  EXPECT_EQ(PlayerStats::GetPerks().size(), 1u) << "the perk travelled with the run";
}

TEST_F(HoldvaneGameManagerTest, TheReviveIsOfferedOncePerRunThenTheResult) {
  Build();
  game.StepFrames(1);
  Player::Kill(true);
  // The offer comes about two seconds after the death: nothing is shown at 1.9 s and exactly one
  // panel by 2.1 s.
  game.StepSeconds(1.9);
  EXPECT_TRUE(panels.empty());
  game.StepSeconds(0.2);
  ASSERT_EQ(Count(UIEvents::Awake), 1);
  gm()->PlayerResurrect();
  EXPECT_FALSE(gm()->GameOver);
  EXPECT_TRUE(player()->isAlive);
  EXPECT_EQ(wall()->WallHP, 30);
  // The offer's flag travels with the run: the next stage's death goes to the result.
  gm()->OnStageCompleate();
  Build();
  // Drops the Awake panel of the first death, so the counts below cover the second scene alone.
  panels.clear();
  game.StepFrames(1);
  EXPECT_FALSE(gm()->_firstDeath);
  Player::Kill(true);
  game.StepSeconds(1.05);
  EXPECT_EQ(Count(UIEvents::Awake), 0);
  EXPECT_EQ(Count(UIEvents::Result), 1);
  EXPECT_TRUE(gm()->RunEnded());
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey));
  // The best stage is the one the run had reached, 2, and not the last one it completed, 1.
  EXPECT_EQ(SaveSystem::maxStage, 2);
}

TEST_F(HoldvaneGameManagerTest, ARunEndsAndPaysOnceHoweverTheDeathIsReported) {
  Build();
  game.StepFrames(1);
  gm()->AddGold(7);
  gm()->AddTemporaryitem(ItemFabrica::Create<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1));
  // Both baselines are taken after the gold and the item were given to the run, so the differences
  // below are purely what the payout adds.
  const int coins = Inventory::Coins;
  const std::size_t items = Inventory::GetItemList()->size();
  Player::Kill(true);
  game.StepSeconds(0.5);
  Player::Kill(false);  // leaving the run from the pause panel during the delay
  Player::Kill(true);
  game.StepSeconds(3.0);
  EXPECT_EQ(Count(UIEvents::Awake), 0) << "no offer after the run was left";
  EXPECT_EQ(Count(UIEvents::Result), 1);
  // Raises the result a second time by hand. A payout repeated with the event would leave the
  // coins 14 above the baseline instead of 7, and two more items instead of one.
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
  EXPECT_EQ(Inventory::Coins, coins + 7);
  EXPECT_EQ(Inventory::GetItemList()->size(), items + 1);
  EXPECT_EQ(gm()->GetGold(), 7) << "the result panel still reads the run's gold";
  // A resurrection cannot follow a result.
  gm()->PlayerResurrect();
  EXPECT_TRUE(gm()->GameOver);
  EXPECT_FALSE(player()->isAlive);
}

TEST_F(HoldvaneGameManagerTest, AStageNeverCompletesWhileThePlayerLiesDead) {
  SaveSystem::maxStage = 7;
  Build();
  spawner()->CurrentCount = 5;  // the whole wave in one batch
  ASSERT_TRUE(StepUntil([&] { return spawner()->Released() == 5; }, 6.0));
  // The death has to come before the kills: the wave must run out while the player is dead, or the
  // stage could complete in the ordinary way.
  Player::Kill(true);
  BattleTesterKeys::KillAll();
  // Twelve seconds is far longer than the 3.5 s allowed for completion after the revive, so a
  // merely delayed completion would show up here.
  game.StepSeconds(12.0);
  EXPECT_EQ(completed, 0);
  gm()->PlayerResurrect();
  // No enemy is killed after the revive, so the manager has to notice by itself that the wave is
  // already finished.
  ASSERT_TRUE(StepUntil([&] { return completed == 1; }, 3.5));
  EXPECT_EQ(gm()->CurrentStage, 2);
}

TEST_F(HoldvaneGameManagerTest, ARestoredRunBeyondTheCompletedListGrowsIt) {
  Snapshot(5, 20, 30, {false, false});
  Build();
  game.StepFrames(1);
  gm()->OnStageCompleate();
  // The restored list had slots 0 and 1 only. Completing stage 5 needs slot 5 to be set and slot 6
  // for the next stage, hence seven entries with the gap filled with false.
  EXPECT_EQ(gm()->compleated, (std::vector<bool>{false, false, false, false, false, true, false}));
  EXPECT_EQ(Saved().Temp_stage, 6);
}

TEST_F(HoldvaneGameManagerTest, AnUnreadableSnapshotStartsWithANewWall) {
  Prefs::SetString(SaveSystem::TempSaveKey, "{not a snapshot");
  // The capture has to exist before Build, since the snapshot is read, and the warning logged,
  // while the scene is being built.
  ConsoleCapture capture;
  Build();
  EXPECT_EQ(wall()->GetHp(), 30);
  EXPECT_EQ(wall()->GetMaxHP(), 30);
  EXPECT_EQ(gm()->CurrentStage, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "could not be read"));
}

TEST_F(HoldvaneGameManagerTest, ScriptedDropsForANewPlayer) {
  struct Case {
    int stage;
    ItemType kind;  // None: nothing is dropped
  };
  const Case cases[] = {{1, ItemType::None},          {2, ItemType::Revolver}, {3, ItemType::Pistol},
                        {4, ItemType::ExplosiveAmmo}, {5, ItemType::Pistol},   {6, ItemType::None}};
  Build();
  game.StepFrames(1);
  const Vector3 drop = GameObject::Find("Drop")->transform()->position();
  for (const Case& c : cases) {
    gm()->CurrentStage = c.stage;
    // Taken anew for each case because earlier drops stay live: no frame is stepped in the loop,
    // so nothing lands or is picked up between cases, and the newest drop is the last in the list.
    const std::size_t before = DroppingItem::Live().size();
    gm()->DropItem();
    if (c.kind == ItemType::None) {
      EXPECT_EQ(DroppingItem::Live().size(), before) << "stage " << c.stage;
      continue;
    }
    ASSERT_EQ(DroppingItem::Live().size(), before + 1) << "stage " << c.stage;
    DroppingItem* p = DroppingItem::Live().back().Get();
    EXPECT_EQ(p->GetItem()->IType, c.kind);
    EXPECT_EQ(p->GetItem()->IQuality, ItemQuality::common);
    EXPECT_EQ(p->GetItem()->lvl, 1);
    EXPECT_EQ(p->transform()->position().x, drop.x);
  }
}

TEST_F(HoldvaneGameManagerTest, ABestStageOfThreeGetsTheDropThenCompletesTwoAndAHalfSecondsLater) {
  SaveSystem::maxStage = 3;
  Snapshot(4, 30, 30, {false, false, false, false, false});
  Build();
  ASSERT_TRUE(StepUntil(
      [&] {
        // Runs again at every step of the wait, so enemies released later in the wave are killed
        // too.
        BattleTesterKeys::KillAll();
        return std::any_of(DroppingItem::Live().begin(), DroppingItem::Live().end(),
                           [](const Ref<DroppingItem>& p) { return p.IsAlive() && p->GetItem(); });
      },
      40.0));
  const double dropped = Now();
  ASSERT_TRUE(StepUntil([&] { return completed == 1; }, 3.0));
  // The tolerance of 0.05 s leaves room for both moments being noticed at frame boundaries.
  EXPECT_NEAR(Now() - dropped, 2.5, 0.05);
}
}  // namespace

// The payout and the end of the snapshot are one step: the write that pays the run records
// its number, and a snapshot of a paid run (its removal had not reached the disk) is not
// played and paid again.
TEST_F(HoldvaneGameManagerTest, ASnapshotOfAPaidRunIsDiscardedNotPaidAgain) {
  Build();
  game.StepFrames(1);
  const int run = gm()->RunID;
  EXPECT_EQ(run, SaveSystem::LastPaidRunID + 1) << "a new run is numbered one past the last paid";
  gm()->OnStageCompleate();
  EXPECT_EQ(Saved().RunID, run);
  // Keeps the exact stored text, because the payout deletes the key and the same snapshot has to
  // be put back later.
  const std::string snapshot = Prefs::GetString(SaveSystem::TempSaveKey);
  gm()->AddGold(9);
  const int coins = Inventory::Coins;
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
  EXPECT_EQ(Inventory::Coins, coins + 9);
  EXPECT_EQ(SaveSystem::LastPaidRunID, run);
  std::optional<SaveObject> save;
  std::string error;
  // Reads the file rather than the values in memory, which shows that the coins and the paid run's
  // number reached the disk together.
  ASSERT_TRUE(SaveSystem::Inspect(SaveSystem::FilePath(), save, error)) << error;
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->LastPaidRunID, run) << "the paying write records the run";
  EXPECT_EQ(save->PersistentGoldAmount, coins + 9);

  // The program died before the preferences were written: the paid run's snapshot is back.
  Prefs::SetString(SaveSystem::TempSaveKey, snapshot);
  ConsoleCapture capture;
  Build();
  game.StepFrames(1);
  EXPECT_FALSE(Prefs::HasKey(SaveSystem::TempSaveKey)) << "the paid snapshot is deleted";
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "The run snapshot of run " + std::to_string(run) + " is discarded"));
  // The snapshot put back was for stage 2, so stage 1 proves that it was not restored.
  EXPECT_EQ(gm()->CurrentStage, 1) << "a new run starts";
  EXPECT_EQ(gm()->GetGold(), 0);
  EXPECT_EQ(gm()->RunID, run + 1);

  // A snapshot from before runs were numbered is restored, numbered and written at once.
  Snapshot(3, 20, 30, {false, true, true, false});
  Build();
  // No frame is stepped here: restoring, numbering and saving must be finished when Build returns.
  // The number is run + 1 again because the run before this one was not paid, so LastPaidRunID is
  // still run.
  EXPECT_EQ(gm()->CurrentStage, 3);
  EXPECT_EQ(gm()->RunID, run + 1);
  EXPECT_EQ(Saved().RunID, run + 1);
}

// A snapshot is a preference value anyone can edit: one beyond what a run can reach is
// refused with the field named, and a new run starts; bounds hold at their edges.
TEST_F(HoldvaneGameManagerTest, HostileSnapshotsAreRefusedAndTheRunStartsAfresh) {
  struct Case {
    const char* name;
    TempSaveObject record;
    const char* field;  // null: accepted
  };
  // Fills the record directly, since a run that saves itself is held to the bounds and could not
  // produce these values.
  const auto snap = [](int stage, int hp, int maxHp, int gold, std::size_t perks, std::size_t compleated) {
    TempSaveObject r;
    r.Temp_stage = stage;
    r.Temp_BarrikadeHP = hp;
    r.Temp_BarrikadeMaxHP = maxHp;
    r.Temp_GoldAmount = gold;
    r.Perks = std::vector<Perk>(perks, Perk{Perk::PerkType::Damage, 0});
    r.Temp_compleated = std::vector<bool>(compleated, false);
    return r;
  };
  const int maxHP = RunBounds::MaxWallHP();
  // Each refused case pushes a single value out of range, so the error must name that field. The
  // last case shows that the wall's points are not checked against its own maximum: 50 of 30 is
  // accepted and kept.
  const Case cases[] = {
      {"stage -1000", snap(-1000, 30, 30, 0, 0, 2), "Temp_stage is -1000"},
      {"stage INT_MIN", snap(INT_MIN, 30, 30, 0, 0, 2), "Temp_stage is -2147483648"},
      {"stage 0", snap(0, 30, 30, 0, 0, 2), "Temp_stage is 0"},
      {"stage INT_MAX", snap(INT_MAX, 30, 30, 0, 0, 2), "Temp_stage is 2147483647"},
      {"stage 1e9", snap(1000000000, 30, 30, 0, 0, 2), "Temp_stage is 1000000000"},
      {"stage beyond the last", snap(RunBounds::kMaxStage + 1, 30, 30, 0, 0, 2), "Temp_stage"},
      {"wall INT_MAX", snap(4, INT_MAX, 30, 0, 0, 2), "Temp_BarrikadeHP is 2147483647"},
      {"wall negative", snap(4, -5, 30, 0, 0, 2), "Temp_BarrikadeHP is -5"},
      {"wall maximum INT_MAX", snap(4, 30, INT_MAX, 0, 0, 2), "Temp_BarrikadeMaxHP"},
      {"gold INT_MAX", snap(4, 30, 30, INT_MAX, 0, 2), "Temp_GoldAmount is 2147483647"},
      {"5000 perks", snap(60, 30, 30, 0, 5000, 2), "Perks (entries) is 5000"},
      {"100000 completed stages", snap(4, 30, 30, 0, 0, 100000), "Temp_compleated (entries) is 100000"},
      {"the highest of everything", snap(RunBounds::kMaxStage, maxHP, maxHP, RunBounds::kMaxGold, 11, 10002), nullptr},
      {"wall above its maximum", snap(4, 50, 30, 0, 0, 5), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(c.record));
    ConsoleCapture capture;
    // The values are read without stepping a frame, before play could change them.
    Build();
    if (c.field == nullptr) {
      EXPECT_EQ(gm()->CurrentStage, c.record.Temp_stage);
      EXPECT_EQ(wall()->WallHP, c.record.Temp_BarrikadeHP) << "restored unclamped";
      EXPECT_EQ(gm()->GetGold(), c.record.Temp_GoldAmount);
      continue;
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("The run snapshot is refused: ") + c.field));
    EXPECT_EQ(gm()->CurrentStage, 1);
    EXPECT_EQ(wall()->GetHp(), 30);
    EXPECT_EQ(wall()->GetMaxHP(), 30);
    EXPECT_EQ(gm()->GetGold(), 0);
    // The perks are static and outlive a scene, so this would also catch a refused record whose
    // perks were installed before the check, as in the case with 5000 of them.
    EXPECT_TRUE(PlayerStats::GetPerks().empty());
  }
}

// The game never writes a snapshot it would refuse: a run at the last stage stays there, and
// its sums saturate instead of overflowing.
TEST_F(HoldvaneGameManagerTest, TheGameWritesOnlySnapshotsItWouldRead) {
  Snapshot(RunBounds::kMaxStage, 30, 30, std::vector<bool>(RunBounds::kMaxStage + 1, false));
  Build();
  game.StepFrames(1);
  ASSERT_EQ(gm()->CurrentStage, RunBounds::kMaxStage);
  gm()->AddGold(INT_MAX);
  // The first call already brings the gold to INT_MAX, so the second would overflow a plain sum.
  gm()->AddGold(INT_MAX);
  EXPECT_EQ(gm()->GetGold(), INT_MAX) << "gold saturates";
  wall()->AddHP(INT_MAX);
  EXPECT_EQ(wall()->WallHP, INT_MAX);
  // Taking INT_MIN away from INT_MAX gives a value that does not fit an int; the wall has to stay
  // at the cap.
  wall()->TackeDamage(INT_MIN);
  EXPECT_EQ(wall()->WallHP, INT_MAX);
  ConsoleCapture capture;
  gm()->OnStageCompleate();
  EXPECT_EQ(gm()->CurrentStage, RunBounds::kMaxStage);
  EXPECT_LE(gm()->compleated.size(), static_cast<std::size_t>(RunBounds::kMaxStage) + 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "written within the bounds of a run"));
  const TempSaveObject saved = Saved();
  std::string reason;
  EXPECT_TRUE(RunBounds::Check(saved, reason)) << reason;
  // The running totals may climb to INT_MAX, but the stored ones are cut to the run's bounds. That
  // is why the saved gold differs from GetGold and the next load accepts the record.
  EXPECT_EQ(saved.Temp_GoldAmount, RunBounds::kMaxGold);
  EXPECT_EQ(saved.Temp_BarrikadeHP, RunBounds::MaxWallHP());
}
