#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/items/AmmoItem.h"
#include "game/items/Inventory.h"
#include "game/items/ItemFabrica.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

// A run that carries explosive rounds, closed mid-run and resumed in a new process: the
// preferences are on disk, so the run snapshot outlives the restart.
class ResumedStockTest : public BattleFixture {
 protected:
  static EngineSetup OnDisk() {
    EngineSetup setup = BattleSetup();
    setup.prefsInMemory = false;
    return setup;
  }
  ResumedStockTest() : BattleFixture(OnDisk()) {}

  void SetUp() override {
    SaveSystem::FirstStart();
    auto rounds = ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
    Inventory::AddItem(rounds);
    Inventory::EquipItem(rounds);
    SaveSystem::Save();
  }
  // The stage's battle with its player armed.
  void Stage() {
    Build();
    game.StepFrames(2);
  }
  static std::shared_ptr<PlayerAmmo> Explosive() {
    for (const auto& supply : PlayerEquipment::SpecialAmmo) {
      if (supply && supply->ItemType == ItemType::ExplosiveAmmo) return supply;
    }
    return nullptr;
  }
};

TEST_F(ResumedStockTest, ARestartedRunKeepsTheStockOfItsLastWrite) {
  struct Case {
    const char* name;
    int reserve;          // the explosive rounds left outside the magazine
    int magazine;         // explosive rounds in the gun (none: it holds the standard rounds)
    bool oldSnapshot;     // written before the stock was kept: the member is missing
    int expectedReserve;  // -1: full, as a new run's supplies start
  };
  const Case cases[] = {
      {"all spent", 0, 0, false, 0},
      {"some in reserve", 7, 0, false, 7},
      {"the magazine's rounds go back to the reserve", 0, 2, false, 2},
      {"both", 5, 3, false, 8},
      {"a snapshot of an older version", 0, 0, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteKey(SaveSystem::TempSaveKey);
    Stage();
    ASSERT_NE(Explosive(), nullptr);
    const int full = Explosive()->BulletsCount;
    ASSERT_GT(full, 10);
    RangeWeapon* gun = BattleRefs::Weapon.Get();
    ASSERT_NE(gun, nullptr);
    if (c.magazine > 0) {
      gun->LoadAmmo(Explosive(), true);
      PlayerStats::CurrentBulletCount = c.magazine;
    }
    Explosive()->BulletsCount = c.reserve;
    gm()->Save();
    if (c.oldSnapshot) {
      TempSaveObject record = Saved();
      ASSERT_TRUE(record.Temp_SpecialAmmo.has_value());
      record.Temp_SpecialAmmo.reset();
      const std::string text = SaveSystem::SerializeObject(record);
      ASSERT_EQ(text.find("Temp_SpecialAmmo"), std::string::npos);
      Prefs::SetString(SaveSystem::TempSaveKey, text);
      Prefs::Save();
    }

    // The next stage in the same process: the supplies live on, nothing is counted twice.
    Stage();
    EXPECT_EQ(Explosive()->BulletsCount +
                  (PlayerStats::CurAmmoType == ItemType::ExplosiveAmmo ? PlayerStats::CurrentBulletCount : 0),
              c.reserve + c.magazine);

    // Closed and started again: Continue brings back the stock as the snapshot had it.
    game.Restart();
    SaveSystem::Load(false);
    Stage();
    ASSERT_NE(Explosive(), nullptr);
    EXPECT_EQ(Explosive()->BulletsCount, c.expectedReserve < 0 ? full : c.expectedReserve);
    EXPECT_EQ(PlayerStats::CurAmmoType, ItemType::StandartAmmo) << "a resumed run starts on the standard rounds";
    // A new run after it starts full again.
    game.Restart();
    SaveSystem::Load(false);
    Prefs::DeleteKey(SaveSystem::TempSaveKey);
    Stage();
    EXPECT_EQ(Explosive()->BulletsCount, full);
  }
}

}  // namespace
