#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/EngineSetup.h"
#include "game/items/AmmoData.h"
#include "game/items/Inventory.h"
#include "game/items/ItemTemplates.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponData.h"
#include "game/persistence/SaveSystem.h"
#include "tests/support/HeadlessGame.h"

// A clean item world for each test: a headless game started on a fresh data folder (the
// process reset, in-memory prefs, seed 7), small hand-made templates installed in place of
// the asset files, and a quiet console.
class ItemFixture : public ::testing::Test {
 protected:
  ItemFixture() : folder(FreshFolder()), game(SetupOn(folder)) { InstallTemplates(); }
  ~ItemFixture() override { std::filesystem::remove_all(folder); }

  // The next run of the program on the same data folder and templates: nothing in memory
  // carries over.
  void NextProcess() {
    game.Restart();
    InstallTemplates();
  }

  static std::string FreshFolder() {
    std::string folder = (std::filesystem::temp_directory_path() /
                          ("holdvane-items-" + std::to_string(::getpid()) + "-" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                             .string();
    std::filesystem::remove_all(folder);
    return folder;
  }
  static EngineSetup SetupOn(const std::string& folder) {
    EngineSetup setup = HeadlessGame::TestSetup(7);
    setup.dataFolder = folder;
    return setup;
  }
  // Every quality covered by a fixed slot: creation draws no random slot, so the first
  // draw of a creation is the damage-growth roll.
  static void InstallTemplates() {
    InstallWeapon(ItemType::Pistol, 10, 20, 12,
                  {{Features::PassWeapAddCritChance, ItemQuality::common},
                   {Features::Explosive, ItemQuality::uncommon},
                   {Features::PassWeapAddCritDmg, ItemQuality::rare},
                   {Features::PassWeapAddHolder, ItemQuality::mythical}});
    InstallWeapon(ItemType::Revolver, 8, 12, 6, {});
    InstallAmmo(ItemType::StandartAmmo, 1, true, {});
    InstallAmmo(ItemType::ExplosiveAmmo, 3, false, {{Features::Explosive, ItemQuality::common}});
  }

  static WeaponData* InstallWeapon(ItemType type, int min, int max, int magazine, std::vector<FeaturesData> slots,
                                   bool randomActives = true) {
    auto w = std::make_unique<WeaponData>();
    w->titleName = EnumName(type);
    w->DamageMin = min;
    w->DamageMax = max;
    w->BolletCount = magazine;
    w->WeaponReload = 1.5f;
    w->shotReload = 0.25f;
    w->CritChance = 0.05f;
    w->CritDamage = 2.0f;
    w->FeaturesData = std::move(slots);
    w->AlloweRandomActiveFeatures = randomActives;
    WeaponData* raw = w.get();
    ItemTemplates::Install(type, std::move(w));
    return raw;
  }
  static AmmoData* InstallAmmo(ItemType type, int count, bool infinite, std::vector<FeaturesData> slots,
                               bool randomActives = false) {
    auto a = std::make_unique<AmmoData>();
    a->titleName = EnumName(type);
    a->Count = count;
    a->Infinite = infinite;
    a->FeaturesData = std::move(slots);
    a->AlloweRandomActiveFeatures = randomActives;
    AmmoData* raw = a.get();
    ItemTemplates::Install(type, std::move(a));
    return raw;
  }

  std::string folder;
  ConsoleCapture console;
  HeadlessGame game;
};
