/*
 * Checks the random choice of map templates and the editing of the wave list in
 * RandomisedMapSettings. The two halves use separate objects: one loads templates and draws from
 * them repeatedly, the other moves a cursor through waves as they are added and removed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Console.h"
#include "game/battle/RandomisedMapSettings.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(RandomisedMapSettingsTest, RandomSubsetsInARandomOrder) {
  HeadlessGame game;
  RandomisedMapSettings map;
  map.LoadFromResourses();
  ASSERT_GE(map.prefubsFromResourses.size(), 2u);
  std::set<std::string> firsts;
  // Each template must come first at least once in the forty draws, so a much longer template list
  // would need more rounds.
  for (int i = 0; i < 40; ++i) {
    // Set again each round, since the call below writes the clamped length back.
    map.arrayLength = 100;  // clamped to the templates there are
    map.GetPrefubsInAction();
    EXPECT_EQ(map.arrayLength, static_cast<int>(map.prefubsFromResourses.size()));
    std::set<std::string> distinct;
    for (const Template& t : map.prefubsInAction) distinct.insert(t.Path());
    EXPECT_EQ(distinct.size(), map.prefubsFromResourses.size()) << "each template once";
    firsts.insert(map.prefubsInAction.front().Path());
    EXPECT_TRUE(map.GetRandomEnemy());
    const auto one = map.ChooseSet(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0]);
  }
  EXPECT_EQ(firsts.size(), map.prefubsFromResourses.size()) << "the order is random";
}

TEST(RandomisedMapSettingsTest, EditingTheWaveList) {
  HeadlessGame game;
  ConsoleCapture capture;
  RandomisedMapSettings map;
  EXPECT_EQ(map.GetNext(), nullptr);
  map.AddElement();
  map.AddElement();
  map.AddElement();
  // Adding moves the cursor to the new wave. Numbers count from 1 but Get counts from 0, so wave 3
  // is at index 2 and the next step back gives Get(1).
  EXPECT_EQ(map.currentWave->number, 3);
  EXPECT_EQ(map.GetPrev(), map.Get(1));
  EXPECT_EQ(map.GetPrev(), map.Get(0));
  EXPECT_EQ(map.GetPrev(), map.Get(0)) << "no further back than the start";
  EXPECT_EQ(map.GetNext()->number, 2);
  EXPECT_EQ(map.Get(3), nullptr);
  EXPECT_EQ(map.Get(-1), nullptr);
  map.Set(5, std::make_shared<WaveData>());
  map.Set(0, nullptr);
  // One error comes from the index past the end, one from the null wave; neither call changes the
  // list.
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Вывод за границы массива либо передан нулл"));
  map.RemoveCurrentElement();
  EXPECT_EQ(map.wawes->size(), 2u);
  EXPECT_EQ(map.currentIndex, 0);
  map.RemoveCurrentElement();
  map.RemoveCurrentElement();
  EXPECT_TRUE(map.wawes->empty());
  EXPECT_EQ(map.currentWave, nullptr);
}
}  // namespace
