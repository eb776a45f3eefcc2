/*
 * Checks how ammunition is counted and how battle equipment lives across scenes. The first test
 * covers the reload arithmetic of a single PlayerAmmo. The second follows the static
 * PlayerEquipment state: Init builds the supplies from the inventory's equipment and loads the
 * gun, SetCurrent switches between them, a second Init binds another gun, and Reset empties
 * everything. Weapon and special ammunition must be equipped before the first Init, since it reads
 * them.
 */
#include <gtest/gtest.h>

#include "game/items/InventoryEquipment.h"
#include "game/items/ItemFabrica.h"
#include "game/items/PlayerAmmo.h"
#include "tests/game/items/ItemFixture.h"

namespace {

class EquipmentTest : public ItemFixture {};

// Takes the weapon's place in Init and records what is loaded, so a test can tell both which
// supply arrived and how often.
struct FakeGun {
  std::vector<std::shared_ptr<PlayerAmmo>> loads;
  void LoadAmmo(const std::shared_ptr<PlayerAmmo>& ammo, bool force) {
    EXPECT_FALSE(force);
    loads.push_back(ammo);
  }
};

TEST_F(EquipmentTest, GetBulletsTakesAMagazineFromTheReserve) {
  // The result is the number of rounds in the gun afterwards, not the number taken. With 10 in
  // reserve and 2 of 6 loaded, 4 move over: 6 in the gun, 6 left. With 3 in reserve they all move:
  // 5 and 0.
  struct Case {
    int reserve, magazine, inGun, result, left;
  };
  for (const Case& c : {Case{10, 6, 2, 6, 6}, Case{3, 6, 2, 5, 0}, Case{0, 6, 2, 2, 0}, Case{6, 6, 0, 6, 0},
                        Case{4, 6, 0, 4, 0}, Case{0, 6, 0, 0, 0}}) {
    PlayerAmmo ammo;
    ammo.BulletsCount = c.reserve;
    EXPECT_EQ(ammo.GetBullets(c.magazine, c.inGun), c.result) << c.reserve << "/" << c.inGun;
    EXPECT_EQ(ammo.BulletsCount, c.left) << c.reserve << "/" << c.inGun;
  }
}

TEST_F(EquipmentTest, BattleStateStartsOnStandardRoundsAndCarriesOver) {
  Inventory::StartUp();
  auto equipment = Inventory::GetEquipment();
  // A weapon whose unlocked slots hold one active feature, and a magazine of 6.
  auto gun = ItemFabrica::Create<WeaponItem>(ItemType::Pistol, ItemQuality::uncommon, 1);
  // Replaces the template's 12 before Init, so the special supply comes to 3 x 6 = 18 rounds
  // instead of 36.
  gun->Stats.bulletCount = 6;
  Inventory::EquipItem(gun);
  auto special = ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  Inventory::EquipItem(special);

  FakeGun w;
  PlayerEquipment::Init(equipment, &w);
  ASSERT_EQ(PlayerEquipment::SpecialAmmo.size(), 2u);
  EXPECT_EQ(PlayerEquipment::SpecialAmmo[0], PlayerEquipment::_standartAmmo);
  EXPECT_TRUE(PlayerEquipment::_standartAmmo->IsInfinity);
  const auto explosive = PlayerEquipment::SpecialAmmo[1];
  EXPECT_EQ(explosive->BulletsCount, 18);  // 3 magazines of 6
  EXPECT_EQ(PlayerEquipment::CurrentAmmo, PlayerEquipment::_standartAmmo);
  // The unlocked common slot is a passive and does not count as a battle feature.
  ASSERT_EQ(PlayerEquipment::Features.size(), 1u);  // the weapon's Explosive only
  EXPECT_TRUE(PlayerEquipment::IsHaveFeature());
  EXPECT_EQ(w.loads, (std::vector<std::shared_ptr<PlayerAmmo>>{PlayerEquipment::_standartAmmo}));

  // Switching supplies moves their features in and out; the same supply changes nothing.
  PlayerEquipment::SetCurrent(explosive);
  EXPECT_TRUE(explosive->isEquipped);
  EXPECT_FALSE(PlayerEquipment::_standartAmmo->isEquipped);
  // The weapon and the ammunition both bring Explosive, and both entries are kept: the list does
  // not merge equal kinds.
  EXPECT_EQ(PlayerEquipment::Features.size(), 2u);
  PlayerEquipment::SetCurrent(explosive);
  EXPECT_EQ(PlayerEquipment::Features.size(), 2u);
  PlayerEquipment::SetCurrent(PlayerEquipment::_standartAmmo);
  EXPECT_EQ(PlayerEquipment::Features.size(), 1u);

  // The next battle scene re-binds only: the reserve counts carry over until Reset.
  explosive->BulletsCount = 5;
  FakeGun next;
  // IsInited is still set, so the supplies are not built again; the new gun is loaded once all the
  // same.
  PlayerEquipment::Init(equipment, &next);
  EXPECT_EQ(PlayerEquipment::SpecialAmmo.size(), 2u);
  EXPECT_EQ(PlayerEquipment::SpecialAmmo[1]->BulletsCount, 5);
  EXPECT_EQ(next.loads.size(), 1u);
  PlayerEquipment::Reset();
  EXPECT_FALSE(PlayerEquipment::IsInited);
  EXPECT_TRUE(PlayerEquipment::SpecialAmmo.empty());
  EXPECT_FALSE(PlayerEquipment::IsHaveFeature());
}

}  // namespace
