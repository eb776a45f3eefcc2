/*
 * Checks how a starting loadout is read from option text and how it changes a first start. The
 * parsing tests need no game: ParseWeapon and ParseAmmo fill a Piece or an error message. The
 * applying test puts pieces straight into the shared Loadout::Starting, which Inventory::StartUp
 * reads, so they must be set before that call and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/items/InventoryEquipment.h"
#include "game/items/Loadout.h"
#include "tests/game/items/ItemFixture.h"

namespace {

// A weapon needs kind, quality and level, while ammunition given by kind alone becomes common at
// level 1. The highest level depends on the quality: 5 for common, 15 for rare, 25 for legendary.
TEST(LoadoutTest, TheOptionsReadKindQualityAndLevelOrSayWhatIsWrong) {
  struct Case {
    bool weapon;
    const char* text;
    // For refused texts this is a fragment that the message must contain, and the kind, quality
    // and level of the row are not looked at.
    const char* error;  // empty: accepted
    ItemType kind;
    ItemQuality quality;
    int level;
  };
  const Case cases[] = {
      {true, "Rifle:rare:3", "", ItemType::Rifle, ItemQuality::rare, 3},
      {true, "BrainOut:legendary:25", "", ItemType::BrainOut, ItemQuality::legendary, 25},
      {true, "Pistol:common:1", "", ItemType::Pistol, ItemQuality::common, 1},
      {true, "Rifle", "needs KIND:QUALITY:LEVEL", {}, {}, 0},
      {true, "Rifle:rare", "needs KIND:QUALITY:LEVEL", {}, {}, 0},
      {true, "Bazooka:rare:3", "no weapon kind 'Bazooka' (the kinds are: Revolver, Pistol,", {}, {}, 0},
      {true, "ExplosiveAmmo:common:1", "no weapon kind 'ExplosiveAmmo'", {}, {}, 0},
      {true, "Rifle:epic:3", "no quality 'epic' (the qualities are: common, uncommon,", {}, {}, 0},
      {true, "Rifle:common:6", "the level of a common item is a whole number from 1 to 5, not '6'", {}, {}, 0},
      {true, "Rifle:rare:0", "from 1 to 15, not '0'", {}, {}, 0},
      {true, "Rifle:rare:x", "not 'x'", {}, {}, 0},
      {true, "Rifle:rare:", "not ''", {}, {}, 0},
      {false, "ExplosiveAmmo", "", ItemType::ExplosiveAmmo, ItemQuality::common, 1},
      {false, "RicochetAmmo:mythical:4", "", ItemType::RicochetAmmo, ItemQuality::mythical, 4},
      {false, "StandartAmmo", "no special ammunition kind 'StandartAmmo'", {}, {}, 0},
      {false, "Rifle", "no special ammunition kind 'Rifle'", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Loadout::Piece piece;
    std::string error;
    const bool ok = c.weapon ? Loadout::ParseWeapon(c.text, piece, error) : Loadout::ParseAmmo(c.text, piece, error);
    if (std::string(c.error).empty()) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(piece.kind, c.kind);
      EXPECT_EQ(piece.quality, c.quality);
      EXPECT_EQ(piece.level, c.level);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // The message has to begin with the name of the option it is about.
      EXPECT_EQ(error.find(c.weapon ? "--loadout" : "--loadout-ammo"), 0u) << error;
    }
  }
}

class LoadoutApplyTest : public ItemFixture {
 protected:
  // Starting is static and outlives the test; left set, it would give later tests in this process
  // a loadout too. TearDown also runs after a failed ASSERT.
  void TearDown() override { Loadout::Starting = Loadout{}; }
};

// A fresh install with a loadout: the weapon made at its quality and level 1, then upgraded
// step by step as the game upgrades, takes the pistol's place in hand and in the list; the
// special ammunition is equipped beside it.
TEST_F(LoadoutApplyTest, AFreshInstallStartsWithTheLoadoutInsteadOfThePistol) {
  Loadout::Starting.weapon = Loadout::Piece{ItemType::Revolver, ItemQuality::uncommon, 4};
  Loadout::Starting.ammo = Loadout::Piece{ItemType::ExplosiveAmmo, ItemQuality::common, 1};
  Inventory::StartUp();
  const auto equipment = Inventory::GetEquipment();
  ASSERT_NE(equipment->Weapon, nullptr);
  EXPECT_EQ(equipment->Weapon->IType, ItemType::Revolver);
  EXPECT_EQ(equipment->Weapon->IQuality, ItemQuality::uncommon);
  EXPECT_EQ(equipment->Weapon->lvl, 4);
  EXPECT_TRUE(equipment->Weapon->isEquiped);
  // 8 is the Revolver template's minimum damage, which creation leaves unchanged, so anything
  // above it comes from the upgrades from level 1 to 4.
  EXPECT_GT(equipment->Weapon->Stats.MinDamage, 8) << "three upgrades added damage";
  ASSERT_NE(equipment->_specAmmo, nullptr);
  EXPECT_EQ(equipment->_specAmmo->IType, ItemType::ExplosiveAmmo);
  const auto weapons = Inventory::GetItems<WeaponItem>();
  ASSERT_EQ(weapons.size(), 1u) << "the starting pistol is gone";
  // The list and the hand share one object, not two equal copies.
  EXPECT_EQ(weapons[0], equipment->Weapon);
  EXPECT_EQ(Inventory::GetItems<AmmoItem>().size(), 1u);
}
}  // namespace
