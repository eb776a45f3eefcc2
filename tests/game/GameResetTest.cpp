/*
 * Checks that a restart clears state held in static members. A table pairs a change to one holder
 * with a test of whether that holder looks new, and a single loop makes the change, restarts the
 * game and asks again. All cases run on one HeadlessGame, so each begins with what the previous
 * restart left. A holder added to the game needs its own row here to be covered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/ads/AdManager.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/CashEny.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Log.h"
#include "game/foundation/PoolObjects.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemTemplates.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/ScriptableItem.h"
#include "game/items/WeaponData.h"
#include "game/kinds/ItemType.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/ItemPanel.h"
#include "tests/support/HeadlessGame.h"

namespace {

// The game's static holders and caches, changed during one run, are as a new process has
// them after the next start.
TEST(GameResetTest, TheNextStartFindsEveryStaticHolderAndCacheFresh) {
  HeadlessGame game;
  // Counts messages that reach the test's log sink. Its address also serves as the owner key for
  // the event listeners added below.
  int logged = 0;
  using ItemCache = CashEny<const ScriptableItem*, ItemType>;
  // The two functions must disagree straight after a change, otherwise the check after the restart
  // would prove nothing.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  const std::vector<Case> cases = {
      {"Inventory", [] { Inventory::LoadCoins(50); }, [] { return Inventory::GetAllCoins() == 0; }},
      {"SaveSystem",
       [] {
         SaveSystem::SetMaxStage(7);
         SaveSystem::IsLoaded = true;
       },
       [] { return SaveSystem::GetMaxStage() == 0 && !SaveSystem::IsLoaded; }},
      {"PlayerStats", [] { PlayerStats::_perks.emplace_back(); }, [] { return PlayerStats::_perks.empty(); }},
      {"PlayerEquipment", [] { PlayerEquipment::IsInited = true; }, [] { return !PlayerEquipment::IsInited; }},
      {"ItemEvents", [&] { ItemEvents::OnEquip.Add(static_cast<const void*>(&logged), [](IItem*) {}); },
       [] { return ItemEvents::OnEquip.Empty(); }},
      {"AdManager",
       [&] {
         AdManager::RewardedLoaded = true;
         AdManager::OnRewarded.Add(static_cast<const void*>(&logged), [] {});
       },
       [] { return !AdManager::RewardedLoaded && AdManager::OnRewarded.Empty(); }},
      {"LocalisationExt", [] { LocalisationExt::LocalisedStrings["Entry"] = "text"; },
       [] { return LocalisationExt::LocalisedStrings.empty(); }},
      {"SoundManager", [] { SoundManager::Volume = 0.2f; }, [] { return SoundManager::Volume == 1.0f; }},
      {"UpdateTimerTime", [] { UpdateTimerTime::TimeWithoutDropItem = 5.0f; },
       [] { return UpdateTimerTime::TimeWithoutDropItem == 0.0f; }},
      {"PoolObjects", [] { PoolObjects::updateData.emplace_back(); }, [] { return PoolObjects::updateData.empty(); }},
      {"Log", [&] { Log::SetSink([&](Log::Level, const std::string&) { ++logged; }); },
       [&] {
         // The sink cannot be looked at directly, so a message is sent and the counter compared.
         // While the test's sink is installed the count rises by one and the log is not fresh.
         // Only the difference matters, so earlier messages do no harm.
         const int before = logged;
         Log::Info("heard?");
         return logged == before;
       }},
      {"ItemTemplates",
       [] {
         auto pistol = std::make_unique<WeaponData>();
         pistol->DamageMin = 999;
         pistol->DamageMax = 1000;
         ItemTemplates::Install(ItemType::Pistol, std::move(pistol));
       },
       [] {
         // A missing template also fails: the restart has to bring the pistol back, not just
         // remove the altered one.
         const auto* pistol = dynamic_cast<const WeaponData*>(ItemTemplates::Load(ItemType::Pistol));
         return pistol != nullptr && pistol->DamageMin != 999;
       }},
      {"ItemPanel", [] { ItemPanel::Item = InventoryEquipment::StandartAmmo(); }, [] { return !ItemPanel::Item; }},
      // Raw pointers into the templates: a table left filled would point at freed ones.
      {"the item cache", [] { EnumExtentions::LoadItem(ItemType::Pistol); }, [] { return ItemCache::CashDic.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(c.fresh()) << "the change did not take";
    // The change is made again because asking may itself have altered the holder, as the log's
    // test does by sending a message.
    c.change();
    game.Restart();
    EXPECT_TRUE(c.fresh());
  }
}

}  // namespace
