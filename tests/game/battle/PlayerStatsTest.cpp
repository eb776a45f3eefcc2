/*
 * Checks how the perks a player holds change the numbers of the weapon in hand, and how the perk
 * list lives through a run. SetStats takes a weapon's numbers into the static PlayerStats and
 * applies the held perks to them in order, so a check sets the list first, then installs a weapon
 * and reads the fields. AddPerk is the path for a perk taken in battle, where the barricade perks
 * also act on the wall and the list goes into the snapshot. The state is static, so what one step
 * leaves there still holds at the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/battle/PerkInfo.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/GameAssets.h"
#include "game/items/ItemFabrica.h"
#include "game/items/WeaponItem.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
using PT = Perk::PerkType;

std::vector<Perk> Perks(std::initializer_list<PT> kinds) {
  std::vector<Perk> perks;
  for (PT kind : kinds) perks.push_back(Perk{kind, 0});
  return perks;
}

// Reload time and magazine size are fixed at 1.5 and 12, so the perk table can check that no perk
// in it touches them.
WeaponItem Weapon(int minDamage, int maxDamage, float shotReload, float chance, float multiplier) {
  WeaponItem weapon;
  weapon.Stats.MinDamage = minDamage;
  weapon.Stats.MaxDamage = maxDamage;
  weapon.Stats.shotReload = shotReload;
  weapon.Stats.ReloadTime = 1.5f;
  weapon.Stats.bulletCount = 12;
  // The С in this field name is the Cyrillic letter, as it is in PlayerStats and in the info line;
  // the same name typed with a Latin C is a different identifier.
  weapon.Stats.criticalСhance = chance;
  weapon.Stats.criticalDamage = multiplier;
  return weapon;
}

class PlayerStatsTest : public BattleFixture {};

TEST_F(PlayerStatsTest, EachPerkOnTopOfTheWeaponsStats) {
  struct Case {
    const char* name;
    WeaponItem weapon;
    std::vector<Perk> perks;
    int min, max;
    float shotReload, chance, multiplier;
  };
  // The damage rows fit a tenth, rounded down, plus one: 20 + 2 + 1 = 23, and a second Damage
  // works on that result, 23 + 2 + 1 = 26. BigDamage takes a fifth, 20 + 4 + 1 = 25. Krit
  // multiplies the critical multiplier by 1.1 and BigKrit by 1.2. A weapon without criticals first
  // gets a chance of 0.2 and a multiplier of 1.25, hence 1.375, 1.5 and, for both perks, 1.25 *
  // 1.1 * 1.2 = 1.65.
  const Case cases[] = {
      {"no perk", Weapon(10, 20, 0.2f, 0.05f, 2.0f), {}, 10, 20, 0.2f, 0.05f, 2.0f},
      {"Damage", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::Damage}), 12, 23, 0.2f, 0, 0},
      {"BigDamage", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::BigDamage}), 13, 25, 0.2f, 0, 0},
      {"Damage adds at least one", Weapon(5, 5, 0.2f, 0, 0), Perks({PT::Damage}), 6, 6, 0.2f, 0, 0},
      {"Damage on nothing", Weapon(0, 0, 0.2f, 0, 0), Perks({PT::Damage}), 1, 1, 0.2f, 0, 0},
      {"two Damage compound", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::Damage, PT::Damage}), 14, 26, 0.2f, 0, 0},
      {"AttackSpeed", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::AttackSpeed}), 10, 20, 0.18f, 0, 0},
      {"two AttackSpeed", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::AttackSpeed, PT::AttackSpeed}), 10, 20, 0.162f, 0, 0},
      {"BigAttackSpead", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::BigAttackSpead}), 10, 20, 0.16f, 0, 0},
      {"Krit keeps a weapon's chance", Weapon(10, 20, 0.2f, 0.01f, 3.0f), Perks({PT::Krit}), 10, 20, 0.2f, 0.01f, 3.3f},
      {"Krit on no critical", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::Krit}), 10, 20, 0.2f, 0.2f, 1.375f},
      {"BigKrit on no critical", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::BigKrit}), 10, 20, 0.2f, 0.2f, 1.5f},
      {"Krit then BigKrit", Weapon(10, 20, 0.2f, 0, 0), Perks({PT::Krit, PT::BigKrit}), 10, 20, 0.2f, 0.2f, 1.65f},
      {"barricade perks leave the numbers", Weapon(10, 20, 0.2f, 0.05f, 2.0f),
       Perks({PT::Defends, PT::BigDefends, PT::Repair}), 10, 20, 0.2f, 0.05f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the list and the stats are replaced for each case, so no row depends on the one before
    // it.
    PlayerStats::SetPerks(c.perks);
    PlayerStats::SetStats(c.weapon);
    EXPECT_EQ(PlayerStats::MinDamage, c.min);
    EXPECT_EQ(PlayerStats::MaxDamage, c.max);
    // These are products of floats, such as 0.2 * 0.9 * 0.9 = 0.162, so they are compared within a
    // tolerance.
    EXPECT_NEAR(PlayerStats::ShotReload, c.shotReload, 1e-6f);
    EXPECT_NEAR(PlayerStats::CriticalСhance, c.chance, 1e-6f);
    EXPECT_NEAR(PlayerStats::CriticalMultipler, c.multiplier, 1e-5f);
    EXPECT_FLOAT_EQ(PlayerStats::ReloadTime, 1.5f);
    EXPECT_EQ(PlayerStats::BulletCount, 12);
  }
}

TEST_F(PlayerStatsTest, EveryWeaponChangeReplaysThePerksOnTheNewStats) {
  // Neither value comes from a weapon below, so an install that reset the magazine or the ammo
  // kind would show at the end.
  PlayerStats::CurrentBulletCount = 3;
  PlayerStats::CurAmmoType = ItemType::ExplosiveAmmo;
  PlayerStats::SetPerks(Perks({PT::Damage, PT::AttackSpeed, PT::Krit}));
  PlayerStats::SetStats(Weapon(10, 20, 0.2f, 0, 0));
  EXPECT_EQ(PlayerStats::MaxDamage, 23);
  // The second weapon starts from its own stats: nothing of the first one's bonuses piles up.
  PlayerStats::SetStats(Weapon(50, 60, 1.0f, 0.1f, 2.0f));
  // 50 + 5 + 1 = 56 and 60 + 6 + 1 = 67. Bonuses carried over from the first weapon would give
  // more.
  EXPECT_EQ(PlayerStats::MinDamage, 56);
  EXPECT_EQ(PlayerStats::MaxDamage, 67);
  EXPECT_NEAR(PlayerStats::ShotReload, 0.9f, 1e-6f);
  EXPECT_NEAR(PlayerStats::CriticalСhance, 0.1f, 1e-6f);
  EXPECT_NEAR(PlayerStats::CriticalMultipler, 2.2f, 1e-6f);
  // Installing the same weapon twice gives the same numbers.
  PlayerStats::SetStats(Weapon(50, 60, 1.0f, 0.1f, 2.0f));
  EXPECT_EQ(PlayerStats::MaxDamage, 67);
  // The magazine belongs to the weapon's handling.
  EXPECT_EQ(PlayerStats::CurrentBulletCount, 3);
  EXPECT_EQ(PlayerStats::CurAmmoType, ItemType::ExplosiveAmmo);
}

TEST_F(PlayerStatsTest, BarricadePerksActOnceWhenTakenAndAreSaved) {
  Build();
  game.StepFrames(1);
  // The wall is brought to 10 of 30 to leave room for healing.
  wall()->SetHP(30);
  wall()->TackeDamage(20);
  struct Case {
    PT kind;
    int hp, max;
  };
  // The rows build on each other, so their order matters. From 10 of 30, Defends adds 5 to both
  // numbers, BigDefends adds 10 to both, Repair adds 5 to the health alone, and Damage leaves the
  // wall as it is.
  const Case cases[] = {{PT::Defends, 15, 35}, {PT::BigDefends, 25, 45}, {PT::Repair, 30, 45}, {PT::Damage, 30, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.kind));
    PlayerStats::AddPerk(Perk{c.kind, 0});
    EXPECT_EQ(wall()->WallHP, c.hp);
    EXPECT_EQ(wall()->MaxWallHP, c.max);
    EXPECT_EQ(Saved().Perks, PlayerStats::GetPerks()) << "every perk taken is written to the snapshot";
  }
  // Replaying the list (a weapon change) leaves the barricade as it is.
  PlayerStats::SetStats(Weapon(10, 20, 0.2f, 0, 0));
  EXPECT_EQ(wall()->WallHP, 30);
  EXPECT_EQ(wall()->MaxWallHP, 45);
  // The Damage perk from the last row is still in the list, so 20 becomes 23.
  EXPECT_EQ(PlayerStats::MaxDamage, 23);
}

TEST_F(PlayerStatsTest, RepairStopsAtTheMaximum) {
  Build();
  game.StepFrames(1);
  // At 28 of 30 the full repair of 5 would reach 33; it has to stop at 30.
  wall()->TackeDamage(2);
  PlayerStats::AddPerk(Perk{PT::Repair, 0});
  EXPECT_EQ(wall()->WallHP, 30);
  EXPECT_EQ(wall()->MaxWallHP, 30);
}

TEST_F(PlayerStatsTest, InfoLine) {
  PlayerStats::SetStats(Weapon(10, 20, 0.2f, 0, 0));
  PlayerStats::CurAmmoType = ItemType::StandartAmmo;
  PlayerStats::CurrentBulletCount = 7;
  const std::string head =
      "PlayerStats CurAmmo StandartAmmo ReloadTime 1.5 ShotReload 0.2 CurrentBulletCount 7 MaxDamage 20 "
      "MinDamage 10 CriticalСhance 0 CriticalMultipler 0 BulletCount 12";
  EXPECT_EQ(PlayerStats::GetInfo(), head);
  // The list is assigned directly, with no SetStats after it, so the numbers in the line stay as
  // they were and only the perk names are added.
  PlayerStats::_perks = Perks({PT::Damage, PT::BigKrit});
  EXPECT_EQ(PlayerStats::GetInfo(), head + "Damage,BigKrit");
}

// Leaving a run without its result (the resume prompt's cancel, deleting progress) leaves the
// perks in memory; the next run, which has no snapshot, must not inherit them.
TEST_F(PlayerStatsTest, ARunWithoutASnapshotStartsWithNoPerks) {
  PlayerStats::SetPerks(Perks({PT::Damage, PT::BigKrit}));
  Build();
  game.StepFrames(1);
  EXPECT_TRUE(PlayerStats::GetPerks().empty());
  PlayerStats::SetStats(Weapon(10, 20, 0.2f, 0, 0));
  // A Damage perk left over from before would make this 23.
  EXPECT_EQ(PlayerStats::MaxDamage, 20);
}

TEST_F(PlayerStatsTest, ARunWithASnapshotRestoresItsPerks) {
  PlayerStats::SetPerks(Perks({PT::Repair}));
  TempSaveObject record;
  record.Temp_stage = 3;
  record.Temp_BarrikadeHP = 30;
  record.Temp_BarrikadeMaxHP = 30;
  record.Temp_compleated = std::vector<bool>{false, true, true, false};
  record.Perks = Perks({PT::Damage, PT::AttackSpeed});
  // The record has to be stored before Build, because the run looks for its snapshot as it starts.
  // The Repair perk set above must give way to the saved list.
  Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
  Build();
  game.StepFrames(1);
  EXPECT_EQ(PlayerStats::GetPerks(), Perks({PT::Damage, PT::AttackSpeed}));
}
}  // namespace

namespace {
TEST_F(PlayerStatsTest, PerkIconsByKind) {
  Build();
  GameAssets* assets = GameAssets::Instance.Get();
  ASSERT_NE(assets, nullptr);
  assets->perkSprites.clear();
  for (int i = 0; i < 9; ++i) assets->perkSprites.push_back(Sprite::Rect({0.1f * static_cast<float>(i + 1), 0.1f}));
  // A kind past the last sprite or below zero falls back to the first sprite.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {5, 5}, {8, 8}, {9, 0}, {-1, 0}};
  for (const auto& [kind, element] : cases) {
    EXPECT_EQ(PerkInfo::GetSprite(Perk{static_cast<Perk::PerkType>(kind), 0}), assets->perkSprites[element])
        << "kind " << kind;
  }
}
}  // namespace
