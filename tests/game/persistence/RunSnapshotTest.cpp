#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/items/ItemFabrica.h"
#include "game/persistence/SaveReport.h"
#include "tests/game/items/ItemFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {

class RunSnapshotTest : public ItemFixture {
 protected:
  void SetUp() override {
    Prefs::Open(folder);
    Build();
  }
  // A fresh battle scene, as each stage of a run gets.
  void Build() {
    // Each call replaces both pointers, so a test must not go on using copies of the old ones. The
    // tests read restored hit points from this wall right after the scene is built, so it has to
    // be linked to the manager in here.
    game.LoadScene("Holdvane", [this] {
      wall = GameObject::Create("Wall")->AddComponent<Wall>();
      manager = GameObject::Create("GM")->AddComponent<HoldvaneGameManager>();
      manager->Wall = wall;
    });
  }
  HoldvaneGameManager* manager = nullptr;
  Wall* wall = nullptr;
};

TEST_F(RunSnapshotTest, SnapshotTextAndRestore) {
  wall->WallHP = 12;
  wall->MaxWallHP = 35;
  manager->CurrentStage = 2;
  manager->TemporaryGold = 40;
  manager->_firstDeath = false;
  manager->compleated = {false, true, false};
  manager->TemporaryItems->push_back(ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1));
  PlayerStats::_perks = {Perk{Perk::PerkType::Damage, 0}, Perk{Perk::PerkType::BigKrit, 0}};
  manager->Save();

  const std::string text = Prefs::GetString(HoldvaneGameManager::TempSaveKey);
  const std::string items =
      text.substr(text.find("\"Temp_items\""), text.find(",\"Temp_GoldAmount\"") - text.find("\"Temp_items\""));
  // A new run on a fresh save is run 1.
  EXPECT_EQ(text, R"({"$type":"HoldvaneGameManager+TempSaveObject, Holdvane","RunID":1,)" + items +
                      R"(,"Temp_GoldAmount":40,"Temp_stage":2,"Temp_BarrikadeHP":12,"Temp_BarrikadeMaxHP":35,)"
                      R"("Temp_compleated":{"$type":"List<bool>, Holdvane","$values":[false,true,false]},)"
                      R"("Perks":{"$type":"List<Perk>, Holdvane","$values":[{"$type":"Perk, Holdvane"},)"
                      R"({"$type":"Perk, Holdvane","perkTipe":5}]}})");
  EXPECT_EQ(
      items.rfind(
          R"("Temp_items":{"$type":"List<Items.IItem>, Holdvane","$values":[{"$type":"Items.AmmoItem, Holdvane")", 0),
      0u);

  // The next stage is a new scene: the snapshot carries everything over.
  PlayerStats::_perks.clear();
  Build();
  EXPECT_EQ(manager->CurrentStage, 2) << "the new scene's manager restores the snapshot when it is created";
  EXPECT_EQ(manager->TemporaryGold, 40);
  EXPECT_FALSE(manager->_firstDeath);
  EXPECT_EQ(manager->compleated, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(wall->WallHP, 12);
  EXPECT_EQ(wall->MaxWallHP, 35);
  ASSERT_EQ(manager->TemporaryItems->size(), 1u);
  EXPECT_EQ(manager->TemporaryItems->front()->IType, ItemType::ExplosiveAmmo);
  EXPECT_EQ(PlayerStats::_perks.size(), 2u);

  // It is on disk, and the report reads it from there.
  std::string report, error;
  ASSERT_TRUE(SaveReport::Build(folder, report, error)) << error;
  const auto j = nlohmann::json::parse(report);
  EXPECT_EQ(j["snapshot"]["stage"], 2);
  EXPECT_EQ(j["snapshot"]["wall"]["hp"], 12);
  EXPECT_EQ(j["snapshot"]["perks"], (nlohmann::json{"Damage", "BigKrit"}));
  EXPECT_EQ(j["snapshot"]["items"][0]["kind"], "ExplosiveAmmo");
}

TEST_F(RunSnapshotTest, RestoringEdgeCases) {
  // No perk chosen: an empty list is written and restored as an empty list.
  manager->Save();
  EXPECT_NE(Prefs::GetString(HoldvaneGameManager::TempSaveKey)
                .find(R"("Perks":{"$type":"List<Perk>, Holdvane","$values":[]})"),
            std::string::npos);
  // No "FirstDeath" reads as false; hit points above the maximum are kept as they are.
  Prefs::SetString(
      HoldvaneGameManager::TempSaveKey,
      R"({"$type":"HoldvaneGameManager+TempSaveObject, Holdvane","Temp_BarrikadeHP":50,"Temp_BarrikadeMaxHP":30,"Temp_stage":4})");
  // Put in memory so that the empty list after Load shows a snapshot without "Perks" clears the
  // old perks instead of keeping them.
  PlayerStats::_perks = {Perk{Perk::PerkType::Krit, 0}};
  manager->Load();
  EXPECT_FALSE(manager->_firstDeath);
  EXPECT_EQ(wall->WallHP, 50);
  EXPECT_EQ(wall->MaxWallHP, 30);
  EXPECT_TRUE(PlayerStats::_perks.empty());
  EXPECT_TRUE(manager->TemporaryItems->empty());

  // A picked-up item with a negative ammunition count is rebuilt from its template.
  Prefs::SetString(HoldvaneGameManager::TempSaveKey,
                   R"({"$type":"HoldvaneGameManager+TempSaveObject, Holdvane","Temp_stage":4,"Temp_items":{"$values":[)"
                   R"({"$type":"Items.AmmoItem, Holdvane","IType":21,"lvl":2,"ID":31,)"
                   R"("Stats":{"$type":"Items.AmmoStats, Holdvane","Count":-40}}]}})");
  manager->Load();
  ASSERT_EQ(manager->TemporaryItems->size(), 1u);
  const auto picked = std::dynamic_pointer_cast<AmmoItem>(manager->TemporaryItems->front());
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Stats.Count, 6);  // 3 magazines a level, level 2
  EXPECT_EQ(picked->ID, 31);
  EXPECT_TRUE(
      console.Contains(LogLevel::Warning, "the run snapshot's ExplosiveAmmo (common, level 2, ID 31) has Count -40"));

  // An unreadable snapshot changes nothing and is reported; a second write replaces the first.
  Prefs::SetString(HoldvaneGameManager::TempSaveKey,
                   R"({"$type":"HoldvaneGameManager+TempSaveObject, Holdvane","Temp_stage":"x"})");
  manager->Load();
  // The 4 is left from the loads above, so a half-applied snapshot would show here as another
  // stage.
  EXPECT_EQ(manager->CurrentStage, 4);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "DeserializeObject "));
  manager->CurrentStage = 7;
  manager->Save();
  manager->CurrentStage = 8;
  manager->Save();
  // Neither saved value, so the 8 below can come only from the stored text.
  manager->CurrentStage = 1;
  manager->Load();
  EXPECT_EQ(manager->CurrentStage, 8);

  manager->ClearTempSaves();
  EXPECT_FALSE(Prefs::HasKey(HoldvaneGameManager::TempSaveKey));
  manager->CurrentStage = 3;
  // With the key gone, Load leaves the manager alone: the 3 stays and is not reset to a default.
  manager->Load();
  EXPECT_EQ(manager->CurrentStage, 3);
}

}  // namespace
