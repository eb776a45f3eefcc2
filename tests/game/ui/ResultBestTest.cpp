/*
 * Checks how a finished run is reported: whether it beat the best stage, which perks it took and
 * how its gold counts up. The plain tests call the comparison and the grouping directly with
 * tables of cases. The scene tests build a battle, put the run's figures in place and trigger the
 * result panel, then read its texts. The last one checks the same perk row on the pause panel,
 * where pressing a cell changes the hint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/PerkInfo.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/LocalisationExt.h"
#include "game/ui/Pause.h"
#include "game/ui/PerkRow.h"
#include "game/ui/UI.h"
#include "game/ui/UIEventPanel.h"
#include "game/ui/UIResult.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
using PT = Perk::PerkType;

Perk Taken(PT kind) {
  Perk p;
  p.perkTipe = kind;
  return p;
}

// A best needs a strictly higher stage, so 5 against 5 is none, and neither is 0 against 0. The
// old figure is shown only if there was one: 5 then 7 gives "5 → 7", while 0 then 3 gives just
// "3".
TEST(ResultBest, TheBestRisesOnlyWhenTheRunGoesBeyondIt) {
  struct Case {
    const char* name;
    int before;
    int reached;
    bool newBest;
    const char* figure;  // the best-stage figure of the result
  };
  const Case cases[] = {
      {"first run", 0, 3, true, "3"}, {"first run dying on the first stage", 0, 0, false, "0"},
      {"equal", 5, 5, false, "5"},    {"higher", 5, 7, true, "5 → 7"},
      {"lower", 8, 4, false, "8"},
  };
  for (const Case& c : cases) {
    const bool best = UIResult::IsNewBest(c.before, c.reached);
    EXPECT_EQ(best, c.newBest) << c.name;
    const int shown = std::max(c.before, c.reached);
    EXPECT_EQ(best ? UIResult::BestText(c.before, shown) : std::to_string(shown), c.figure) << c.name;
  }
}

// Krit comes first, third and last of six, so it is listed first with 3. Damage follows with 2 and
// BigDefends with 1, even though BigDefends was taken before the second Damage.
TEST(ResultBest, ThePerkListGroupsEachKindOnceInTheOrderItWasFirstTaken) {
  struct Case {
    const char* name;
    std::vector<PT> taken;
    std::vector<PerkRow::Entry> listed;
  };
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"one", {PT::Repair}, {{PT::Repair, 1}}},
      {"repeats grouped",
       {PT::Krit, PT::Damage, PT::Krit, PT::BigDefends, PT::Damage, PT::Krit},
       {{PT::Krit, 3}, {PT::Damage, 2}, {PT::BigDefends, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<Perk> perks;
    for (PT kind : c.taken) perks.push_back(Taken(kind));
    EXPECT_EQ(PerkRow::Tally(perks), c.listed) << c.name;
  }
}

class ResultBestScene : public BattleFixture {
 protected:
  void SetUp() override {
    HoldvaneGameManager::AutoShooting = false;
    Build();
    game.StepFrames(1);
  }
  UIResult* result() const { return World::FindObjectOfType<UIEventPanel>()->Result->GetComponent<UIResult>(); }
  static std::string Loc(const char* key) { return LocalisationExt::GetLocalizedString(key, "UI"); }
  // The old best, the stage reached and the perks must all be set before the event, because
  // showing the result raises the stored best and empties the perk list. The frame afterwards lets
  // the panel update before a test reads it.
  void EndRun(int bestBefore, int reached, std::vector<Perk> perks) {
    SaveSystem::SetMaxStage(bestBefore);
    gm()->CurrentStage = reached;
    PlayerStats::SetPerks(std::move(perks));
    MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Result);
    game.StepFrames(1);
  }
};

TEST_F(ResultBestScene, ARunBeyondTheBestSaysSoWithTheOldAndNewBestAndListsItsPerks) {
  EndRun(4, 6, {Taken(PT::Krit), Taken(PT::Damage), Taken(PT::Krit)});
  EXPECT_EQ(result()->Message->text(), Loc("ResultNewBest"));
  EXPECT_EQ(result()->bestStage->text(), "4 → 6");
  EXPECT_EQ(result()->bestCaption->text(), Loc("ResultBestWas"));
  EXPECT_EQ(SaveSystem::GetMaxStage(), 6);
  // The run's end clears the live perk list; the result still shows what the run took.
  EXPECT_TRUE(PlayerStats::GetPerks().empty());
  // Three perks taken make two entries, Krit keeping the place of its first pick.
  const std::vector<PerkRow::Entry> listed = {{PT::Krit, 2}, {PT::Damage, 1}};
  EXPECT_EQ(result()->perks->Shown(), listed);
  EXPECT_FALSE(result()->perks->noPerks->gameObject()->activeInHierarchy());
}

TEST_F(ResultBestScene, ARunShortOfTheBestKeepsThePlainTitleAndSaysNoPerksWereTaken) {
  EndRun(9, 6, {});
  EXPECT_EQ(result()->Message->text(), Loc("ResultTitle"));
  EXPECT_EQ(result()->bestStage->text(), "9");
  EXPECT_EQ(result()->bestCaption->text(), Loc("ResultBest"));
  EXPECT_TRUE(result()->perks->Shown().empty());
  EXPECT_TRUE(result()->perks->noPerks->gameObject()->activeInHierarchy());
}

TEST_F(ResultBestScene, TheGoldCountsUpInRealTimeToTheRunsExactSum) {
  gm()->AddGold(437);
  EndRun(0, 2, {});
  Text* amount = nullptr;
  for (Text* t : result()->Coins->GetComponentsInChildren<Text>()) {
    if (t->gameObject()->name() == "Amount") amount = t;
  }
  ASSERT_NE(amount, nullptr);
  // One frame after the panel opens the count must still be short of 437. It must be under way 0.6
  // seconds later and finished after 1.6, which leaves room to change the speed of the count
  // within those limits.
  EXPECT_LT(std::stoi(amount->text()), 437);
  game.StepSeconds(0.6);
  const int midway = std::stoi(amount->text());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 437);
  game.StepSeconds(1.0);
  EXPECT_EQ(amount->text(), "437");
}
}  // namespace

namespace {
TEST_F(ResultBestScene, ThePauseListsTheRunsPerksAndATapShowsThatPerksHint) {
  auto* hud = dynamic_cast<UI*>(gm()->uI.Get());
  ASSERT_NE(hud, nullptr);
  Pause* pause = hud->PausePanel.Get();
  ASSERT_NE(pause, nullptr);
  pause->Open();
  game.StepFrames(1);
  PerkRow* row = pause->Perks.Get();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->Shown().empty());
  EXPECT_TRUE(row->noPerks->gameObject()->activeInHierarchy());
  EXPECT_FALSE(row->hint->gameObject()->activeInHierarchy());
  pause->Hide();

  // The perks change while the panel is closed, so the second Open has to rebuild the row rather
  // than keep the empty list of the first.
  PlayerStats::SetPerks({Taken(PT::Repair), Taken(PT::BigDamage), Taken(PT::Repair)});
  pause->Open();
  game.StepFrames(2);
  const std::vector<PerkRow::Entry> listed = {{PT::Repair, 2}, {PT::BigDamage, 1}};
  EXPECT_EQ(row->Shown(), listed);
  EXPECT_EQ(row->hint->text(), Loc("PausePerkTap"));
  std::vector<Button*> cells = row->gameObject()->GetComponentsInChildren<Button>();
  ASSERT_EQ(cells.size(), 2u);
  // Cells follow the order of the list: 1 is BigDamage and 0 is Repair. Pressing both shows that a
  // later tap replaces the earlier hint.
  cells[1]->Press();
  EXPECT_EQ(row->hint->text(), PerkInfo::GetHint(Taken(PT::BigDamage)));
  cells[0]->Press();
  EXPECT_EQ(row->hint->text(), PerkInfo::GetHint(Taken(PT::Repair)));
}
}  // namespace
