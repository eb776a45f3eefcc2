/*
 * Checks the item rules on small templates with known numbers: damage growth, bonuses, feature
 * slots, fusing, identities, fallbacks and the path from creation to the inventory and to battle
 * ammunition. Most tests install or reuse a template, create an item from it and compare its stats
 * with a calculation done by hand or by replaying the random generator. Templates, generator,
 * inventory, log sink and battle hooks are shared by the whole process, so seeding and installing
 * must come before the creation that depends on them. The asset tests near the end leave the
 * fixture out and read the shipped files instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/Log.h"
#include "game/items/AmmoItem.h"
#include "game/items/FeatureExtentions.h"
#include "game/items/ItemFabrica.h"
#include "game/items/ItemMath.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/WeaponItem.h"
#include "tests/game/items/ItemFixture.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Adds nothing to the fixture; a class of its own gives these tests their own suite name.
class ItemRulesTest : public ItemFixture {};

// The growth rolled for a weapon made with the given seed: replays the generator, whose
// first draw in a creation without random slots is the factor r.
float RollFor(std::uint64_t seed) {
  // The range must match the one used in creation, or the replayed factor differs. The call uses
  // up a draw from the shared generator, so callers seed again with the same number before they
  // create the weapon.
  Random::Seed(seed);
  return Random::Range(0.9f, 1.1f);
}

// Pins three small rules on bare items made without a template: a stack counts from 3 pieces, the
// level cap depends on quality, and two items compare equal by ID.
TEST_F(ItemRulesTest, StackThresholdCapsAndIdentity) {
  WeaponItem w;
  for (auto [count, stack] : {std::pair{0, false}, {1, false}, {2, false}, {3, true}, {7, true}}) {
    w.amountInStack = count;
    EXPECT_EQ(w.HaveStack(), stack) << count;
  }
  // The cap rises by 5 with each quality: common 5, uncommon 10, rare 15, mythical 20, legendary
  // 25. The running total relies on the qualities being listed from lowest to highest.
  int expected = 5;
  for (ItemQuality q : EnumValues<ItemQuality>()) {
    w.IQuality = q;
    w.SetMaxLvl();
    EXPECT_EQ(w.MaxLvl, expected);
    expected += 5;
  }
  AmmoItem other;
  other.ID = w.ID = 42;
  other.IType = ItemType::ExplosiveAmmo;
  EXPECT_TRUE(w.Compare(&other));  // same ID, whatever kind and quality
  EXPECT_FALSE(w.Compare(nullptr));
  other.ID = 0;
  w.ID = 0;
  EXPECT_TRUE(w.Compare(&other));  // neither has an identity yet
  // The three cases probe the edges of the weapon kinds: None is not a weapon although it is not
  // ammunition either.
  EXPECT_FALSE(IsWeaponKind(ItemType::None));
  EXPECT_TRUE(IsWeaponKind(ItemType::BrainOut));
  EXPECT_FALSE(IsWeaponKind(ItemType::ExpansiveAmmo));
}

// An identity is assigned once per object, stays the same when asked again and is not 0. Reserving
// a number moves the counter beyond it, so an item made later cannot collide with an ID read from
// a save.
TEST_F(ItemRulesTest, IdentityIsStableDistinctAndClearOfLoadedIds) {
  WeaponItem a, b;
  const int ha = a.IdentityHash();
  EXPECT_NE(ha, 0);
  EXPECT_EQ(a.IdentityHash(), ha);
  EXPECT_NE(b.IdentityHash(), ha);
  IItem::ReserveIdentity(ha + 1000);
  WeaponItem c;
  EXPECT_GT(c.IdentityHash(), ha + 1000);

  // Past the 32-bit limit the counter starts again at 1 and steps over every number still
  // in use: live items' identities and IDs read from files.
  IItem::ReserveIdentity(1);
  // 1 and 3 are reserved as if loaded from a file, and INT_MAX pushes the counter to its end. The
  // next identity has to wrap round and find these low numbers taken.
  IItem::ReserveIdentity(3);
  IItem::ReserveIdentity(INT_MAX);
  // The items are kept alive here because only numbers in use are stepped over. If each were
  // dropped at once, its number could be handed out again and the check for duplicates would fail.
  std::vector<std::unique_ptr<WeaponItem>> made;
  std::set<int> seen{ha, b.IdentityHash(), c.IdentityHash()};
  const std::size_t before = seen.size();
  // c's identity lies above ha + 1000, so the loop makes many items and passes the numbers of a, b
  // and c on its way. Starting id at 0 makes it run at least once.
  for (int id = 0; id <= c.IdentityHash();) {  // until every number up to c's was considered
    made.push_back(std::make_unique<WeaponItem>());
    id = made.back()->IdentityHash();
    ASSERT_TRUE(seen.insert(id).second) << "handed out twice: " << id;
    ASSERT_TRUE(id != 1 && id != 3 && id != INT_MAX) << id;
  }
  EXPECT_LT(made.front()->IdentityHash(), ha + 1000);  // started again from the bottom
  // Each new item added exactly one number, so none matched another new item or the three made
  // before the wrap.
  EXPECT_EQ(seen.size(), before + made.size());
  // A copy is another object with an identity of its own; a freed identity may come back.
  WeaponItem copy = a;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
  EXPECT_NE(copy.IdentityHash(), ha);
}

// At level 1 the growth is r x (1.0 x 2 x 0.05) x 15, that is r x 1.5, where 15 is the average of
// 10 and 20. With r between 0.9 and 1.1 this lies between 1.35 and 1.65 and rounds to 1 or 2.
// Creation itself leaves the damage at 10 to 20; only Upgrade adds the growth.
TEST_F(ItemRulesTest, WeaponCreationKeepsTemplateDamageAndRollsTheFirstGrowth) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    const float r = RollFor(seed);
    // RollFor has already drawn from the generator, so it is put back to the start for the real
    // creation.
    Random::Seed(seed);
    auto w = WeaponItem::Create(ItemType::Pistol, ItemQuality::common, 1, false);
    // Written with the same float factors in the same grouping on purpose: near 1.5 a different
    // order of multiplication could round to the other whole number.
    const int grow = ItemMath::RoundToEven(r * (1.0f * (2 * 0.05f)) * 15.0f);
    EXPECT_EQ(w->ID, 0);
    EXPECT_TRUE(w->itsNew);
    EXPECT_EQ(w->amountInStack, 0);
    EXPECT_EQ(w->Stats.MinDamage, 10);
    EXPECT_EQ(w->Stats.MaxDamage, 20);
    EXPECT_EQ(w->Stats.UpgradeAdd, grow);
    EXPECT_EQ(grow, r < 1.0f ? 1 : 2) << r;  // 1.5 exactly rounds to the even 2
    w->Upgrade();
    EXPECT_EQ(w->lvl, 2);
    EXPECT_EQ(w->Stats.MinDamage, 10 + grow);
    EXPECT_EQ(w->Stats.MaxDamage, 20 + grow);
  }
  // The template's average is an integer division: 7 and 8 give 7.
  InstallWeapon(ItemType::Rifle, 7, 8, 10,
                {{Features::PassWeapAddHolder, ItemQuality::common},
                 {Features::PassWeapAddHolder, ItemQuality::uncommon},
                 {Features::PassWeapAddHolder, ItemQuality::rare},
                 {Features::PassWeapAddHolder, ItemQuality::mythical}});
  // At level 19 the factor is 20 x 0.05 = 1, so the growth is r x 7, between 6.3 and 7.7. The
  // Rifle has fixed slots for all four qualities, which keeps r the first draw.
  const float r = RollFor(9);
  Random::Seed(9);
  auto rifle = WeaponItem::Create(ItemType::Rifle, ItemQuality::common, 19, false);
  EXPECT_EQ(rifle->Stats.UpgradeAdd, ItemMath::RoundToEven(r * (1.0f * (20 * 0.05f)) * 7.0f));
}

// The template's critical multiplier is taken over only when the template's own chance is above 0.
// A chance that comes from a passive does not bring it back.
TEST_F(ItemRulesTest, CriticalMultiplierNeedsAChance) {
  WeaponData* data = InstallWeapon(ItemType::Crusher, 10, 10, 10,
                                   {{Features::PassWeapAddCritChance, ItemQuality::common},
                                    {Features::PassWeapAddCritDmg, ItemQuality::uncommon},
                                    {Features::Explosive, ItemQuality::rare},
                                    {Features::Explosive, ItemQuality::mythical}});
  // The installed template is edited through the returned pointer before any weapon is made from
  // it, because creation reads these values.
  data->CritChance = 0.0f;
  data->CritDamage = 3.0f;
  auto common = WeaponItem::Create(ItemType::Crusher, ItemQuality::common, 1, false);
  EXPECT_FLOAT_EQ(common->Stats.criticalСhance, 0.05f);  // the passive made the chance positive
  EXPECT_EQ(common->Stats.criticalDamage, 0.0f);         // but the multiplier stays 0
  // At uncommon both passives are unlocked, and the crit-damage one gives 0.25 x 2 = 0.5. The
  // template's 3.0 is still left out.
  auto uncommon = WeaponItem::Create(ItemType::Crusher, ItemQuality::uncommon, 1, false);
  EXPECT_FLOAT_EQ(uncommon->Stats.criticalDamage, 0.5f);  // only the crit-damage slot raises it
}

// Passive bonuses grow with the quality of the slot, counting common as 1 and legendary as 5. The
// magazine gains 15% of its size per step, critical chance 0.05 and critical damage 0.25. Halves
// round to the even number, so 1.5 gives 2 rounds but 4.5 gives 4.
TEST_F(ItemRulesTest, PassiveBonusArithmetic) {
  struct Case {
    Features type;
    ItemQuality q;
    int magazine;
    int addedBullets;
    float chance, damage;
  };
  // Rare critical chance is 3 x 0.05 = 0.15 and legendary critical damage 5 x 0.25 = 1.25.
  // Explosive is an active feature and must leave all three numbers alone.
  const Case cases[] = {
      {Features::PassWeapAddHolder, ItemQuality::common, 10, 2, 0, 0},    // 1.5 -> 2
      {Features::PassWeapAddHolder, ItemQuality::uncommon, 10, 3, 0, 0},  // 3
      {Features::PassWeapAddHolder, ItemQuality::rare, 10, 4, 0, 0},      // 4.5 -> 4
      {Features::PassWeapAddHolder, ItemQuality::common, 30, 4, 0, 0},    // 4.5 -> 4
      {Features::PassWeapAddCritChance, ItemQuality::rare, 10, 0, 0.15f, 0},
      {Features::PassWeapAddCritDmg, ItemQuality::legendary, 10, 0, 0, 1.25f},
      {Features::Explosive, ItemQuality::rare, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh stats for each case, since SetBonus adds to what is already there.
    WeaponStats s;
    s.bulletCount = c.magazine;
    s.SetBonus(FeaturesData{c.type, c.q});
    EXPECT_EQ(s.bulletCount - c.magazine, c.addedBullets) << EnumName(c.type) << " " << EnumName(c.q);
    EXPECT_FLOAT_EQ(s.criticalСhance, c.chance);
    EXPECT_FLOAT_EQ(s.criticalDamage, c.damage);
  }
  // The second and third ammunition passives give nothing at common. They are applied first to the
  // same object, so the totals checked at the end also show that they left nothing behind.
  AmmoStats a;
  a.SetBonus({Features::PassAmmoAdd2, ItemQuality::common});
  a.SetBonus({Features::PassAmmoAdd3, ItemQuality::common});
  EXPECT_EQ(a.CritDamageBonus, 0.0f);
  EXPECT_EQ(a.CritChanceBonus, 0.0f);
  a.SetBonus({Features::PassAmmoAdd, ItemQuality::common});
  a.SetBonus({Features::PassAmmoAdd2, ItemQuality::rare});
  a.SetBonus({Features::PassAmmoAdd3, ItemQuality::uncommon});
  EXPECT_EQ(a.DamageBonus, 1.0f);
  EXPECT_EQ(a.CritDamageBonus, 20.0f);
  EXPECT_EQ(a.CritChanceBonus, 100.0f);
}

// The text shown for a bonus uses the same rates as SetBonus, with fractions written as
// percentages: uncommon chance 2 x 0.05 reads 10%, legendary damage 5 x 0.25 reads 125%.
TEST_F(ItemRulesTest, ShownBonusValues) {
  WeaponStats s;
  s.bulletCount = 10;
  EXPECT_EQ(FeatureExtentions::GetStringValue(Features::PassWeapAddCritChance,
                                              {Features::PassWeapAddCritChance, ItemQuality::uncommon}, s),
            "10%");
  EXPECT_EQ(FeatureExtentions::GetStringValue(Features::PassWeapAddCritDmg,
                                              {Features::PassWeapAddCritDmg, ItemQuality::legendary}, s),
            "125%");
  // 15% of 10 rounds is 1.5. The text shows 1, while SetBonus adds 2 rounds for the same slot.
  EXPECT_EQ(FeatureExtentions::GetStringValue(Features::PassWeapAddHolder,
                                              {Features::PassWeapAddHolder, ItemQuality::common}, s),
            "1");
  EXPECT_EQ(FeatureExtentions::GetStringValue(Features::PassAmmoAdd, {Features::PassAmmoAdd, ItemQuality::rare}, s),
            "");
  // A magazine bonus has no meaning for ammunition stats and is worth 0 there, as is an active
  // feature such as Pyro for weapon stats.
  AmmoStats a;
  EXPECT_EQ(
      FeatureExtentions::GetValue(Features::PassWeapAddHolder, {Features::PassWeapAddHolder, ItemQuality::rare}, a),
      0.0f);
  EXPECT_EQ(FeatureExtentions::GetValue(Features::Pyro, {Features::Pyro, ItemQuality::rare}, s), 0.0f);
}

// The count is the template's count times the level at creation: 2 x 3 = 6. Upgrading to level 4
// leaves it at 6, and only a fuse, which builds the stats again, brings it up to the new level.
TEST_F(ItemRulesTest, AmmunitionCountFollowsCreationLevelOnly) {
  InstallAmmo(ItemType::IncendiaryAmmo, 2, false, {});
  auto ammo = AmmoItem::Create(ItemType::IncendiaryAmmo, ItemQuality::common, 3, false);
  EXPECT_NE(ammo->ID, 0);
  EXPECT_EQ(ammo->Stats.Count, 6);
  ammo->Upgrade();
  EXPECT_EQ(ammo->lvl, 4);
  EXPECT_EQ(ammo->Stats.Count, 6);
  // Four ammunition passives: no template slots and no random actives.
  ASSERT_EQ(ammo->AvailableFeatures.size() + ammo->NextFeatures.size(), 4u);
  // Feature numbers from 200 up are the ammunition passives, so this bound shows that no weapon
  // passive or active slipped into either list.
  for (const auto& list : {ammo->AvailableFeatures, ammo->NextFeatures}) {
    for (const FeaturesData& s : list) EXPECT_GE(static_cast<int>(s.Type), 200);
  }
  auto fused = std::dynamic_pointer_cast<AmmoItem>(ammo->Merge());
  EXPECT_EQ(fused->Stats.Count, 8);  // stats made again at the fuse: 2 x 4
}

// An item gets a slot for each quality from common to mythical. Template slots are placed first
// and the qualities left open are filled at random. Slots up to the item's quality go into
// AvailableFeatures, the higher ones into NextFeatures.
TEST_F(ItemRulesTest, FeatureSlotAssignment) {
  // No template slots, random actives allowed: an active at common, weapon passives above.
  InstallWeapon(ItemType::Eagle, 10, 20, 7, {});
  auto eagle = WeaponItem::Create(ItemType::Eagle, ItemQuality::common, 1, false);
  ASSERT_EQ(eagle->AvailableFeatures.size(), 1u);
  ASSERT_EQ(eagle->NextFeatures.size(), 3u);
  // The numbers tell the groups apart: 1 to 4 are the actives that can be drawn, 100 to 199 the
  // weapon passives.
  const int active = static_cast<int>(eagle->AvailableFeatures[0].Type);
  EXPECT_TRUE(active >= 1 && active <= 4) << active;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(QualityValue(eagle->NextFeatures[static_cast<std::size_t>(i)].ReqiredQuality), i + 1);
    const int v = static_cast<int>(eagle->NextFeatures[static_cast<std::size_t>(i)].Type);
    EXPECT_TRUE(v >= 100 && v < 200) << v;
  }
  // A fixed Explosive at rare: no random active; the other three are random passives.
  InstallWeapon(ItemType::MK1, 10, 20, 30, {{Features::Explosive, ItemQuality::rare}});
  // Made as legendary, which lies above mythical, so all four slots are already unlocked and none
  // waits in NextFeatures.
  auto mk = WeaponItem::Create(ItemType::MK1, ItemQuality::legendary, 1, false);
  ASSERT_EQ(mk->AvailableFeatures.size(), 4u);
  EXPECT_TRUE(mk->NextFeatures.empty());
  for (const FeaturesData& s : mk->AvailableFeatures) {
    if (s.ReqiredQuality == ItemQuality::rare) {
      EXPECT_EQ(s.Type, Features::Explosive);
    } else {
      EXPECT_TRUE(s.isPassive()) << EnumName(s.Type);
    }
  }
  // A StandartShoot slot does not cover its quality.
  InstallWeapon(ItemType::Saboteur, 10, 20, 8, {{Features::StandartShoot, ItemQuality::common}}, false);
  auto sab = WeaponItem::Create(ItemType::Saboteur, ItemQuality::common, 1, false);
  // Common ends up with two slots: the fixed StandartShoot and a random one. With random actives
  // switched off, the random one has to be a passive.
  ASSERT_EQ(sab->AvailableFeatures.size(), 2u);
  EXPECT_EQ(sab->AvailableFeatures[0].Type, Features::StandartShoot);
  EXPECT_GE(static_cast<int>(sab->AvailableFeatures[1].Type), 100);
  // Standard rounds: one StandartShoot slot in each list.
  auto standard = AmmoItem::Create(ItemType::StandartAmmo, ItemQuality::common, 1, true);
  EXPECT_EQ(standard->AvailableFeatures, (std::vector<FeaturesData>{{Features::StandartShoot, ItemQuality::common}}));
  EXPECT_EQ(standard->NextFeatures, (std::vector<FeaturesData>{{Features::StandartShoot, ItemQuality::common}}));
}

// Merge makes a new item one quality higher that keeps the level and the equipped state. The level
// cap goes from 5 to 10, one slot moves from NextFeatures to AvailableFeatures, and the base
// damage stays as it was.
TEST_F(ItemRulesTest, FusingUnlocksSlotsAndAddsPassivesAgain) {
  auto w = WeaponItem::Create(ItemType::Pistol, ItemQuality::common, 4, true);
  // Cleared so that a non-zero ID on the fused item cannot be one copied from its source.
  w->ID = 0;
  const float chance = w->Stats.criticalСhance;  // 0.05 template + 0.05 common passive
  EXPECT_FLOAT_EQ(chance, 0.1f);
  auto fused = std::dynamic_pointer_cast<WeaponItem>(w->Merge());
  EXPECT_EQ(fused->IQuality, ItemQuality::uncommon);
  EXPECT_EQ(fused->lvl, 4);
  EXPECT_EQ(fused->MaxLvl, 10);
  EXPECT_TRUE(fused->isEquiped);
  EXPECT_NE(fused->ID, 0);
  ASSERT_EQ(fused->AvailableFeatures.size(), 2u);
  EXPECT_EQ(fused->AvailableFeatures[1].Type, Features::Explosive);  // unlocked at uncommon
  EXPECT_EQ(fused->NextFeatures.size(), 2u);
  // The source's 0.1 already contains the common passive, and the fuse adds another 0.05 on top,
  // giving 0.15.
  EXPECT_FLOAT_EQ(fused->Stats.criticalСhance, chance + 0.05f);  // the common passive once more
  EXPECT_EQ(fused->Stats.MinDamage, w->Stats.MinDamage);
  // Two slots are unlocked but only one is live: the common slot is a passive and already counted
  // in the stats.
  ASSERT_EQ(fused->GetFeatures().size(), 1u);
  EXPECT_EQ(fused->GetFeatures()[0]->Type, Features::Explosive);
}

// Covers the numbers a live feature takes into battle: its level from the item, its base value
// from that level, and damage worked out from the hit.
TEST_F(ItemRulesTest, LiveFeatureNumbers) {
  WeaponItem rare;
  rare.IQuality = ItemQuality::rare;
  rare.lvl = 9;
  EXPECT_EQ(FeatureExtentions::GetFeatureLvl(rare), 3);
  // Feature level 3 gives a base value of 1.3, against 1.0 for the level 0 feature used further
  // down.
  const auto f = FeatureExtentions::Get(Features::Pyro, rare);
  EXPECT_FLOAT_EQ(f->BaseValue, 1.3f);
  EXPECT_FALSE(f->IsPassive);
  // Only unlocked active slots become live features.
  const auto live = FeatureExtentions::GetActive({{Features::Ricochet, ItemQuality::common},
                                                  {Features::PassWeapAddHolder, ItemQuality::common},
                                                  {Features::Explosive, ItemQuality::mythical}},
                                                 rare);
  // Of the three slots the holder is passive and Explosive needs mythical, above this rare item,
  // so Ricochet alone remains.
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->Type, Features::Ricochet);

  Feature base;  // level 0: BaseValue 1.0
  // For a hit of 20 at base value 1.0, an explosion deals a fifth, each fire tick a tenth, and a
  // ricochet the full damage.
  EXPECT_FLOAT_EQ(base.ExplosionDamage(20), 4.0f);
  EXPECT_EQ(base.IncendiaryTickDamage(20), 2);
  EXPECT_FLOAT_EQ(base.IncendiaryTime(), 3.0f);
  EXPECT_FLOAT_EQ(base.RicochetDamage(20), 20.0f);
  struct Target {};  // any type: the battle passes its enemies
  // The addresses are invented and only compared as pointers; nothing may read through them.
  std::vector<Target*> two{reinterpret_cast<Target*>(0x10), reinterpret_cast<Target*>(0x20)};
  EXPECT_EQ(Feature::ExplosionTargets(two).size(), 2u);
  // Two targets are both kept, but a third cuts the result down to the first one alone.
  two.push_back(reinterpret_cast<Target*>(0x30));
  EXPECT_EQ(Feature::ExplosionTargets(two), std::vector<Target*>{reinterpret_cast<Target*>(0x10)});
}

// Follows a template from its JSON text to the weapon built on it, then the fallback for a weapon
// kind that has no weapon template of its own.
TEST_F(ItemRulesTest, TemplatesFromTheirTextAndFallbacks) {
  std::string error;
  // A feature type can be given by name or by number: 101 is read as PassWeapAddCritChance.
  auto parsed = ItemTemplates::Parse(
      R"({"class":"WeaponData","DamageMin":3,"DamageMax":5,"BolletCount":6,"shotReload":0.5,
          "FeaturesData":[{"Type":"Pyro","ReqiredQuality":"rare"},{"Type":101}]})",
      error);
  ASSERT_TRUE(parsed) << error;
  const auto* w = dynamic_cast<const WeaponData*>(parsed.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->FeaturesData[0], (FeaturesData{Features::Pyro, ItemQuality::rare}));
  EXPECT_EQ(w->FeaturesData[1].Type, Features::PassWeapAddCritChance);
  EXPECT_FLOAT_EQ(w->CritChance, 0.01f);  // defaults stand where the text is silent
  // Each text breaks one rule: minimum damage above the maximum, a count that is not a number, an
  // unknown class, an unknown feature name, and JSON that stops too early. All give a null result
  // and a message.
  for (const char* bad : {R"({"class":"WeaponData","DamageMin":9,"DamageMax":5,"BolletCount":6})",
                          R"({"class":"AmmoData","Count":"three"})", R"({"class":"Other"})",
                          R"({"class":"AmmoData","FeaturesData":[{"Type":"Laser"}]})", "[1,2"}) {
    EXPECT_FALSE(ItemTemplates::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // A weapon kind whose template is not a weapon template uses the catalogue's weapon1:
  // the catalogue file names the Revolver; a catalogue naming another weapon is obeyed.
  InstallAmmo(ItemType::Butcher, 1, false, {});
  // The catalogue is a component in the scene, so the scene is loaded first and Init then makes it
  // available as GameAssets::Instance.
  game.LoadScene("Menu", [] { GameObject::Create("Assets")->AddComponent<GameAssets>()->Load(); });
  GameAssets::Init();
  ASSERT_NE(GameAssets::Instance.Get(), nullptr);
  auto butcher = WeaponItem::Create(ItemType::Butcher, ItemQuality::common, 1, false);
  // 8 is the minimum damage of the fixture's Revolver, 10 and a magazine of 12 below belong to its
  // Pistol, so the numbers show which template was used.
  EXPECT_EQ(butcher->Stats.MinDamage, 8);
  GameAssets::Instance->weapon1 = dynamic_cast<const WeaponData*>(ItemTemplates::Load(ItemType::Pistol));
  butcher = WeaponItem::Create(ItemType::Butcher, ItemQuality::common, 1, false);
  EXPECT_EQ(butcher->Stats.MinDamage, 10);
  EXPECT_EQ(butcher->Stats.bulletCount, 12);
  // Without a catalogue there is no fallback: the weapon has no template, which is reported.
  game.LoadScene("Empty", [] {});
  GameAssets::Init();
  // Cleared so that the message found below can only come from the creation that follows.
  console.Clear();
  butcher = WeaponItem::Create(ItemType::Butcher, ItemQuality::common, 1, false);
  // A weapon object still comes back, with its damage at 0; callers cannot tell the missing
  // template from a null result.
  EXPECT_EQ(butcher->Stats.MinDamage, 0);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "no weapon template for Butcher"));
}

// The template's 3 counts magazines, not rounds: 3 x 12 = 36 bullets. StartUp has to run first,
// because the size comes from the weapon in hand.
TEST_F(ItemRulesTest, ToPlayerAmmoIsMagazinesTimesTheEquippedMagazine) {
  InstallAmmo(ItemType::RicochetAmmo, 3, false, {{Features::Ricochet, ItemQuality::common}});
  Inventory::StartUp();  // equips a pistol with a magazine of 12
  auto ammo = AmmoItem::Create(ItemType::RicochetAmmo, ItemQuality::common, 1, false);
  const auto supply = ammo->ToPlayerAmmo();
  EXPECT_EQ(supply->BulletsCount, 36);
  EXPECT_EQ(supply->ItemType, ItemType::RicochetAmmo);
  EXPECT_FALSE(supply->IsInfinity);
  ASSERT_EQ(supply->BulletFeature.size(), 1u);
  EXPECT_EQ(supply->BulletFeature[0]->Type, Features::Ricochet);
}

// CreateItem picks the class from the kind and adds the item to the inventory with a stack of 1.
// Create<T> only hands the item to the caller, and returns null when the kind does not fit T.
TEST_F(ItemRulesTest, FabricaPutsOnlyCreateItemResultsInTheInventory) {
  auto listed = ItemFabrica::CreateItem(ItemType::ExplosiveAmmo, ItemQuality::rare, 2);
  EXPECT_NE(std::dynamic_pointer_cast<AmmoItem>(listed), nullptr);
  auto loose = ItemFabrica::Create<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1);
  EXPECT_NE(loose, nullptr);
  EXPECT_EQ(ItemFabrica::Create<WeaponItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1), nullptr);
  // Three calls were made, yet the list holds one entry, the same object that CreateItem returned.
  ASSERT_EQ(Inventory::GetItemList()->size(), 1u);
  EXPECT_EQ(Inventory::GetItemList()->front(), listed);
  EXPECT_EQ(listed->amountInStack, 1);
  EXPECT_TRUE(console.Contains(LogLevel::Info, "CreateWeapon Revolver / common / 1 / 0//NextFeatures "));
}

}  // namespace

#include "engine/anim/Pose.h"
#include "engine/resources/Resources.h"

namespace {

// The shipped templates: one per kind, of the right class, with art and pose that exist,
// and weapons that get stronger from the first kind to the last.
TEST(ItemAssetsTest, EveryKindHasAPlayableTemplate) {
  // No fixture here: its hand-made templates would take the place of the files under test.
  HeadlessGame game;
  ConsoleCapture console;
  float previousDps = 0.0f;
  for (ItemType type : EnumValues<ItemType>()) {
    if (type == ItemType::None) continue;
    SCOPED_TRACE(EnumName(type));
    const ScriptableItem* data = ItemTemplates::Load(type);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->titleName, EnumName(type));
    if (IsWeaponKind(type)) {
      const auto* w = dynamic_cast<const WeaponData*>(data);
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(FileAccess::Exists(Resources::AssetPath(w->Gun.art)));
      const auto pose = Pose::FromJson(Resources::LoadJson(w->pose), w->pose);
      ASSERT_NE(pose, nullptr);
      EXPECT_FALSE(pose->entries().empty());
      // The comparison is strict and follows the order of the enum, so a weapon kind added in the
      // middle needs a DpsMax between those of its neighbours.
      EXPECT_GT(w->DpsMax, previousDps);
      previousDps = w->DpsMax;
    } else {
      const auto* a = dynamic_cast<const AmmoData*>(data);
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(FileAccess::Exists(Resources::AssetPath(a->iconItem)));
      EXPECT_EQ(a->Infinite, type == ItemType::StandartAmmo);
    }
  }
  // Loading a kind with a built-in copy succeeds even without its file but logs an error, so this
  // count also catches a missing Pistol or StandartAmmo file.
  EXPECT_EQ(console.Count(LogLevel::Error), 0);
}

// The first start's pistol and standard rounds have built-in copies equal to the shipped
// files; with the files gone they stand in (a gun that fires), said once.
TEST(ItemAssetsTest, TheBuiltInPistolAndRoundsMatchTheFilesAndStandInForThem) {
  HeadlessGame game;
  for (ItemType type : {ItemType::Pistol, ItemType::StandartAmmo}) {
    SCOPED_TRACE(EnumName(type));
    std::string error;
    // Read straight from the file, not through Load, which could return the built-in copy and
    // leave it compared with itself.
    const auto shipped = ItemTemplates::FromJson(Resources::LoadJson("Items/" + EnumName(type)), error);
    const auto builtIn = ItemTemplates::BuiltIn(type);
    ASSERT_NE(shipped, nullptr) << error;
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->titleName, shipped->titleName);
    // Only the number of slots is compared, not their types or qualities.
    EXPECT_EQ(builtIn->FeaturesData.size(), shipped->FeaturesData.size());
    if (const auto* w = dynamic_cast<const WeaponData*>(shipped.get())) {
      const auto* b = dynamic_cast<const WeaponData*>(builtIn.get());
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(
          std::tie(b->DamageMin, b->DamageMax, b->BolletCount, b->WeaponReload, b->shotReload, b->Gun.art, b->pose),
          std::tie(w->DamageMin, w->DamageMax, w->BolletCount, w->WeaponReload, w->shotReload, w->Gun.art, w->pose))
          << "Items/Pistol.json changed: change the built-in pistol in ItemTemplates.cpp with it";
    } else {
      const auto* a = dynamic_cast<const AmmoData*>(shipped.get());
      const auto* b = dynamic_cast<const AmmoData*>(builtIn.get());
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(std::tie(b->Infinite, b->Count, b->DamageBonus, b->iconItem),
                std::tie(a->Infinite, a->Count, a->DamageBonus, a->iconItem));
    }
  }
  EXPECT_EQ(ItemTemplates::BuiltIn(ItemType::Rifle), nullptr);

  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "holdvane-no-items";
  std::filesystem::create_directories(empty);
  Resources::SetAssetsFolder(empty.string());
  // Templates already held are dropped, so that the next Load has to look in the empty folder.
  ItemTemplates::Clear();
  ConsoleCapture console;
  const auto* pistol = dynamic_cast<const WeaponData*>(ItemTemplates::Load(ItemType::Pistol));
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->BolletCount, 12);
  EXPECT_EQ(ItemTemplates::Load(ItemType::Pistol), pistol);
  EXPECT_TRUE(console.Contains(LogLevel::Error, "the built-in Pistol stands in"));
  // Rifle has no built-in copy, so without its file there is no template at all.
  EXPECT_EQ(ItemTemplates::Load(ItemType::Rifle), nullptr);
  std::filesystem::remove_all(empty);
}

}  // namespace

namespace {

// Runs each feature kind once through UseFeature with recording hooks in place of the battle.
// Three kinds reach a hook, the others only write their log entry.
TEST(FeatureUseTest, EachKindReachesItsBattleEffectAndSaysSoInTheQuietLogOnly) {
  ConsoleCapture console;
  std::vector<std::string> logged;
  // The sink and the hooks hold references to local variables, so both are taken out again before
  // the test ends.
  Log::SetSink([&](Log::Level level, const std::string& text) {
    if (level == Log::Level::Info) logged.push_back(text);
  });
  std::vector<std::string> calls;
  Feature::Battle.Explosion = [&](const Feature&, Vector3) { calls.push_back("blast"); };
  Feature::Battle.Incendiary = [&](const Feature&, Vector3, Component*, GameObject*) { calls.push_back("fire"); };
  Feature::Battle.Ricochet = [&](const Feature&, Vector3, Component*) { calls.push_back("bounce"); };
  for (Features kind : EnumValues<Features>()) {
    Feature f;
    f.Type = kind;
    f.UseFeature(Vector3(1, 2, 0), nullptr, nullptr);
  }
  Feature::Battle = {};
  // The order follows the enum, and each effect appears once, so no other kind triggers one of
  // them.
  EXPECT_EQ(calls, (std::vector<std::string>{"blast", "fire", "bounce"}));
  Log::SetSink(nullptr);
  // Said once per bullet and feature: never on the console a player's log reads.
  EXPECT_TRUE(console.Lines().empty()) << console.Lines().front().text;
  ASSERT_EQ(logged.size(), EnumValues<Features>().size());
  EXPECT_EQ(logged.front(), "UseFeature " + EnumName(EnumValues<Features>().front()));
  EXPECT_NE(std::find(logged.begin(), logged.end(), "UseFeature Explosive"), logged.end());
}

}  // namespace
