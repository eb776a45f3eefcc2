/*
 * Checks the helpers around the item enums: which kinds are weapons, the colour of a quality,
 * random picks, and loading sounds, templates and icons by key. The colour test moves from a scene
 * without a GameAssets catalogue to one that has it. The random test seeds the generator so that
 * its draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/GameAssets.h"
#include "game/items/AmmoData.h"
#include "game/items/EnumExtentions.h"
#include "game/items/ItemTemplates.h"
#include "game/items/WeaponData.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(EnumExtentionsTest, WeaponKindsAreTheValuesBelowNine) {
  for (ItemType v : EnumValues<ItemType>()) {
    const int n = static_cast<int>(v);
    // Both ends are tested, so a negative value must not count as a weapon either.
    EXPECT_EQ(EnumExtentions::IsWeapon(v), n >= 0 && n <= 8) << EnumName(v);
  }
}

TEST(EnumExtentionsTest, QualityColoursComeFromTheCatalogueExceptLegendary) {
  HeadlessGame game;
  game.LoadScene("Empty", [] {});
  // Init asks for the scene "Load" when it finds no catalogue, so a scene of that name is
  // registered beforehand.
  SceneManager::RegisterScene("Load", [] {});
  GameAssets::Init();
  EXPECT_EQ(EnumExtentions::GetColor(ItemQuality::rare), Color(0, 0, 0, 0));
  EXPECT_TRUE(SceneManager::IsLoadPending()) << "no catalogue: the loading scene is asked for";

  game.LoadScene("Menu", [] { GameObject::Create("Assets")->AddComponent<GameAssets>()->Load(); });
  GameAssets::Init();
  GameAssets* assets = GameAssets::Instance.Get();
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(assets->uncomon, Color::FromHex(0x4caf50));
  // The colours are changed after loading, so a match below shows that GetColor reads the live
  // catalogue and not a constant of its own.
  assets->common = Color(0.1f, 0.2f, 0.3f, 1);
  assets->mythical = Color(0.9f, 0, 0.9f, 1);
  EXPECT_EQ(EnumExtentions::GetColor(ItemQuality::mythical), assets->mythical);
  EXPECT_EQ(EnumExtentions::GetColor(ItemQuality::uncommon), assets->uncomon);
  EXPECT_EQ(EnumExtentions::GetColor(ItemQuality::legendary), Color(0, 1, 1, 1));
  // A value that no case handles, here 7, falls back to the common colour.
  EXPECT_EQ(EnumExtentions::GetColor(static_cast<ItemQuality>(7)), assets->common);
  EXPECT_EQ(EnumExtentions::GetColor(ItemQuality::common), assets->common);
}

TEST(EnumExtentionsTest, RandomPickersAndTheirDefaults) {
  Random::Seed(3);
  // A filter that rejects everything leaves nothing to pick from, and the result is Revolver, the
  // same as for an empty list.
  EXPECT_EQ(EnumExtentions::Random<ItemType>([](ItemType) { return false; }), ItemType::Revolver);
  const auto draws = Random::DrawCount();
  EXPECT_EQ(EnumExtentions::Random(std::vector<ItemType>{}), ItemType::Revolver);
  EXPECT_EQ(Random::DrawCount(), draws) << "an empty list draws nothing";

  std::set<ItemType> all, weapons, others;
  // With 15 values and 2000 draws, the chance of missing one is negligible, so the set sizes equal
  // the number of values allowed: 15, the 9 weapons, and 14 without None.
  for (int i = 0; i < 2000; ++i) {
    all.insert(EnumExtentions::Random<ItemType>());
    weapons.insert(EnumExtentions::Random<ItemType>([](ItemType t) { return EnumExtentions::IsWeapon(t); }));
    others.insert(EnumExtentions::RandomExept(ItemType::None));
  }
  EXPECT_EQ(all.size(), 15u) << "None takes part too";
  EXPECT_EQ(weapons.size(), 9u);
  EXPECT_EQ(others.size(), 14u);
  EXPECT_EQ(others.count(ItemType::None), 0u);

  // The picker takes a std::array and a plain array as well as a vector; with one element the
  // answer is certain.
  const std::array<int, 3> bones{4, 5, 6};
  const int buttons[] = {7};
  std::set<int> picked;
  for (int i = 0; i < 200; ++i) picked.insert(EnumExtentions::Random(bones));
  EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));
  EXPECT_EQ(EnumExtentions::Random(buttons), 7);
}

TEST(EnumExtentionsTest, KeyedLoadsAndIcons) {
  HeadlessGame game;
  const auto clip = EnumExtentions::LoadSound(Sound::RifleShot);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(EnumExtentions::LoadSound(Sound::RifleShot), clip);

  auto ammo = std::make_unique<AmmoData>();
  ammo->iconItem = "Art/Ammo/Explosive.svg";
  auto weapon = std::make_unique<WeaponData>();
  weapon->Gun.art = "Art/Weapons/Eagle.svg";
  weapon->Gun.length = 0.5f;
  // The raw pointer is taken before Install receives ownership; afterwards the unique_ptr is empty
  // and could not be compared.
  const ScriptableItem* ammoTemplate = ammo.get();
  ItemTemplates::Install(ItemType::ExplosiveAmmo, std::move(ammo));
  ItemTemplates::Install(ItemType::Eagle, std::move(weapon));
  EXPECT_EQ(EnumExtentions::LoadItem(ItemType::ExplosiveAmmo), ammoTemplate);

  ConsoleCapture capture(true);
  EXPECT_NE(EnumExtentions::GetSprite(ItemType::ExplosiveAmmo), nullptr);
  const auto gun = EnumExtentions::GetSprite(ItemType::Eagle);
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->size().x, 0.5f) << "a weapon's icon is its gun as drawn in the hand";

  // Cleared so that the error found below can only come from the lookup of None.
  capture.Clear();
  EXPECT_EQ(EnumExtentions::GetSprite(ItemType::None), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Рот ебал"));
}
}  // namespace
