/*
 * Builds the inventory page over a known list of items and checks slots, item details, equipping,
 * fusing, upgrading and the numbers that count up. A test fills Inventory, then calls Open, which
 * creates a small scene, lists the items and sets the screen and panel pointers; the menu test
 * loads the real menu instead. Actions go mostly through the page's own buttons and toggles, and
 * the results are read back from the widgets, from Inventory and from the save file. Inventory and
 * the save live outside the page, so the order of filling, opening and refreshing matters.
 * StatCountUp alone needs no scene.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/FileAccess.h"
#include "engine/loc/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "game/foundation/GameAssets.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/AmmoItem.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveJson.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/InventoryPBHelper.h"
#include "game/ui/InventoryScreen.h"
#include "game/ui/ItemPanel.h"
#include "game/ui/UIEquipment.h"
#include "game/ui/UIInventory.h"
#include "game/ui/UIStats.h"
#include "game/ui/itemSlot.h"
#include "tests/game/items/ItemFixture.h"

namespace {

// The inventory page built into a plain canvas, over the fixture's item templates.
class InventoryScreenTest : public ItemFixture {
 protected:
  void SetUp() override {
    // The starting equipment stays equipped while the list below is emptied, so a listed item
    // carries no equipped marker until a test equips it.
    Inventory::SetEquipment(Inventory::StartEquipment());
    Inventory::GetItemList()->clear();  // the starting pistol is placed by each test
  }

  // Call this after the items are added. Listing an item takes away its "new" state, and an item
  // added later appears only after a refresh.
  void Open() {
    game.LoadScene("InventoryTest", [this] {
      Localization::InitializationOperation();
      Localization::SelectLocale("en");
      GameObject::Create("Main Camera")->AddComponent<Camera>();
      GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
      auto* assets = GameObject::Create("GameAssets")->AddComponent<GameAssets>();
      // The instance is set before the page is built, because the page takes its colours and
      // sprites from it.
      GameAssets::Instance = assets;
      RectTransform* page = Ui::CreateElement("InventoryPage", Ui::CreateCanvas("Canvas"));
      page->Stretch();
      screen = InventoryScreen::Build(page);
    });
    // Building the page and filling its grid are separate steps; the slots are made here and get
    // one frame before a test reads them.
    screen->RefreshInventoryItems();
    game.StepFrames(1);
    panel = screen->itemPanel.Get();
  }

  // An inventory entry of the stack size, added as the save file would hold it.
  template <class T>
  std::shared_ptr<T> Own(ItemType type, ItemQuality quality, int stack, int lvl = 1, bool isNew = false) {
    auto item = T::Create(type, quality, lvl, false);
    item->amountInStack = stack;
    item->itsNew = isNew;
    // Pushed straight into the list, so equal items stay separate entries with the stack size and
    // order the test gave them. The large inventory test relies on that for its 3000 identical
    // pistols.
    Inventory::GetItemList()->push_back(item);
    return item;
  }

  // Returns the active slots in grid order. A refresh rebuilds the grid, so call this again
  // afterwards rather than keep the pointers.
  std::vector<itemSlot*> Slots() const {
    std::vector<itemSlot*> slots;
    Transform* grid = screen->itemSlotContaner.Get()->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
      GameObject* child = grid->GetChild(i)->gameObject();
      if (child->activeSelf()) slots.push_back(child->GetComponent<itemSlot>());
    }
    return slots;
  }
  // Looks only at the object's own switch, not at its parents, so a button can count as shown
  // while the panel around it is closed. A null reference counts as hidden.
  static bool Shown(const Ref<GameObject>& object) { return object.Get() != nullptr && object.Get()->activeSelf(); }
  template <class T>
  static bool Shown(const Ref<T>& component) {
    return component.Get() != nullptr && component.Get()->gameObject()->activeSelf();
  }
  static std::string TextOf(const Ref<Text>& text) { return text.Get() != nullptr ? text.Get()->text() : ""; }

  UIStats* Stats() const { return panel->WeaponStats.Get(); }
  // The value column of the stat lines shown, in order.
  std::vector<std::string> StatValues() const {
    std::vector<std::string> values;
    Transform* root = Stats()->_root.Get()->transform();
    for (int i = 0; i < root->childCount(); ++i) {
      auto* line = root->GetChild(i)->gameObject()->GetComponent<StatUIView>();
      // Hidden lines are left out, so an index means a place among the visible lines: 0 is the
      // level and, for a weapon, 1 is the damage.
      if (line != nullptr && line->gameObject()->activeSelf()) values.push_back(line->_dataTxt.Get()->text());
    }
    return values;
  }
  // The feature lines shown, in order, with whether each carries the lock icon.
  std::vector<std::pair<std::string, bool>> FeatureLines() const {
    std::vector<std::pair<std::string, bool>> lines;
    Transform* root = Stats()->_featuresRoot.Get()->transform();
    for (int i = 0; i < root->childCount(); ++i) {
      auto* line = root->GetChild(i)->gameObject()->GetComponent<ImageText>();
      if (line != nullptr && line->gameObject()->activeSelf()) {
        lines.emplace_back(line->_txt.Get()->text(), line->_image.Get()->gameObject()->activeSelf());
      }
    }
    return lines;
  }
  // Reads the file from disk again at each call. No file gives nullopt, which the tests use to
  // prove that an action wrote nothing.
  std::optional<SaveObject> SavedFile() const {
    if (!FileAccess::Exists(SaveSystem::FilePath())) return std::nullopt;
    return SaveSystem::Load<SaveObject>(SaveSystem::FilePath());
  }

  // Set by Open and valid only while that scene is loaded. The menu test points screen at the
  // menu's own page so that Slots() reads from there.
  UIInventory* screen = nullptr;
  ItemPanel* panel = nullptr;
};

// The list holds no ammunition at all, so the one slot comes from the page itself. It has both
// equipped markers and no amount.
TEST_F(InventoryScreenTest, AnEmptyAmmunitionTabShowsTheStandardRoundsAlone) {
  Open();
  screen->Ammo.Get()->SetIsOn(true);
  const auto slots = Slots();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_TRUE(slots[0]->IsAmmo);
  EXPECT_FALSE(Shown(slots[0]->Amount));
  EXPECT_TRUE(Shown(slots[0]->EquipCheker));
  EXPECT_TRUE(Shown(slots[0]->EquipCheker2));
  EXPECT_FALSE(console.Contains(LogLevel::Error, ""));
}

TEST_F(InventoryScreenTest, SlotsShowStacksMarkersAndTheBadgeCountsWhatNeedsAttention) {
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 3, 2);
  // Equipped before the page opens, so the first listing already has to draw the marker.
  Inventory::EquipItem(pistol);
  auto revolver = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 4);
  auto fresh = Own<WeaponItem>(ItemType::Pistol, ItemQuality::uncommon, 1, 1, true);
  auto pair = Own<WeaponItem>(ItemType::Revolver, ItemQuality::uncommon, 2);
  auto explosive = Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1, 1, true);
  Open();

  const auto slots = Slots();
  // Five entries are owned, but the page opens on the weapons, so the rounds are not among the
  // slots.
  ASSERT_EQ(slots.size(), 4u);
  struct Expect {
    const char* amount;
    int level;
    bool fuse, isNew, equipped;
  };
  // In the order the items were added. The fuse marker needs three copies: x3 and x4 have it, x1
  // and x2 do not.
  const Expect expected[] = {
      {"x3", 2, true, false, true},
      {"x4", 1, true, false, false},
      {"x1", 1, false, true, false},
      {"x2", 1, false, false, false},
  };
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(slots[i]->IsAmmo);
    // The amount is written even for a single copy, as "x1".
    EXPECT_EQ(TextOf(slots[i]->Amount), expected[i].amount);
    EXPECT_EQ(slots[i]->LVL, expected[i].level);
    EXPECT_EQ(Shown(slots[i]->REDY), expected[i].fuse);
    EXPECT_EQ(Shown(slots[i]->New), expected[i].isNew);
    EXPECT_EQ(Shown(slots[i]->EquipCheker), expected[i].equipped);
    EXPECT_EQ(Shown(slots[i]->EquipCheker2), expected[i].equipped);
    EXPECT_EQ(slots[i]->BG.Get()->color(), slots[i]->Item->GetColor());
  }
  EXPECT_EQ(slots[0]->lvl.Get()->GetComponent<Text>()->text(), "Lv. 2");

  // The new weapon was listed, so it is new no longer; the new rounds on the other tab are.
  // The badge counts them and the stack of four, not the stack of three.
  EXPECT_FALSE(fresh->itsNew);
  EXPECT_TRUE(explosive->itsNew);
  InventoryPBHelper* badge = screen->Mark.Get();
  EXPECT_TRUE(Shown(badge->Mark));
  // Two things count: the unseen explosive rounds on the other tab and the stack of four
  // revolvers.
  EXPECT_EQ(TextOf(badge->Text), "2");
  EXPECT_TRUE(Shown(screen->WeaponChecker));
  EXPECT_TRUE(Shown(screen->AmmoChecker));

  // Switching the tab lists the rounds, which makes them seen. The badge drops from 2 to 1 and
  // only the stack of four is left in it.
  screen->Ammo.Get()->SetIsOn(true);
  ASSERT_EQ(Slots().size(), 1u);
  EXPECT_FALSE(explosive->itsNew);
  EXPECT_EQ(TextOf(badge->Text), "1");
  EXPECT_FALSE(Shown(screen->AmmoChecker));

  // Once pressed, the badge stays down whatever comes later.
  badge->gameObject()->GetComponent<Button>()->Press();
  EXPECT_FALSE(Shown(badge->Mark));
  Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::uncommon, 5, 1, true);
  // The refresh comes as an event here, the way other parts of the game ask for it, not as a call
  // on the page.
  MyEventSystem::TriggerEvent(EventKey::RefreshItems);
  EXPECT_EQ(Slots().size(), 2u);
  // The new rounds are both unseen and five in a stack, so either would raise the badge if the
  // press had not silenced it.
  EXPECT_FALSE(Shown(badge->Mark));
  EXPECT_EQ(TextOf(badge->Text), "");
  // Only the badge is silenced; the marker on the weapons tab still follows the items.
  EXPECT_TRUE(Shown(screen->WeaponChecker));
  (void)revolver;
  (void)pair;
}

TEST_F(InventoryScreenTest, StrayStandardRoundsAmongOtherAmmunitionAreSkippedWithAnError) {
  Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  // The standard rounds are shown by the page on its own and do not belong in the list; putting
  // them there forces the odd case.
  Inventory::GetItemList()->push_back(InventoryEquipment::StandartAmmo());
  Open();
  screen->Ammo.Get()->SetIsOn(true);
  const auto slots = Slots();
  ASSERT_EQ(slots.size(), 1u);
  // The standard rounds' slot hides its amount, so a visible amount shows that the remaining slot
  // is the explosive one.
  EXPECT_TRUE(Shown(slots[0]->Amount));
  // Matched against the game's own message as written, so rewording that message means changing
  // this line too.
  EXPECT_TRUE(console.Contains(LogLevel::Error, "Ебать шо за ухня такого быть не должно"));
}

TEST_F(InventoryScreenTest, PressingASlotOpensTheDetailsOverTheScreenAndClosingBringsItBack) {
  Own<WeaponItem>(ItemType::Pistol, ItemQuality::rare, 1);
  Open();
  // Goes through the slot's button, unlike the tests that call ShowItemPanel directly, so the link
  // from slot to panel is covered here.
  Slots()[0]->Button.Get()->Press();
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(panel->Name), "Pistol");
  EXPECT_EQ(TextOf(panel->Quality), "Rare");
  // The quality's name and the tile behind the item share one colour from GameAssets.
  EXPECT_EQ(panel->Quality.Get()->color(), GameAssets::Instance.Get()->rare);
  EXPECT_EQ(panel->PanelImage.Get()->color(), GameAssets::Instance.Get()->rare);
  EXPECT_FALSE(Shown(screen->MainPanel));
  EXPECT_FALSE(Shown(screen->PlayerPanel));
  panel->Close.Get()->Press();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(screen->MainPanel));
  EXPECT_TRUE(Shown(screen->PlayerPanel));
}

TEST_F(InventoryScreenTest, TheStandardRoundsOfferNoActionAndShowUnlimitedRounds) {
  Open();
  // Opened without a slot, hence the null second argument.
  panel->ShowItemPanel(InventoryEquipment::StandartAmmo(), nullptr);
  for (bool shown :
       {Shown(panel->EquipBtn), Shown(panel->Fuse), Shown(panel->Upgrade), Shown(panel->Price), Shown(panel->Amount)}) {
    EXPECT_FALSE(shown);
  }
  // Only two lines are left for these rounds: the level and an endless count instead of a number.
  EXPECT_EQ(StatValues(), (std::vector<std::string>{"1/5", "∞"}));
}

TEST_F(InventoryScreenTest, AFuseNeedsThreeCopiesAndReopensOnTheFusedItemWithTheSaveWritten) {
  auto pair = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 2);
  auto three = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 3);
  Open();
  panel->ShowItemPanel(pair, nullptr);
  EXPECT_FALSE(Shown(panel->Fuse));
  // The marker does not exist until an item that can be fused has been shown, so null is the
  // expected value after a pair.
  EXPECT_EQ(panel->_chekerFuse.Get(), nullptr);

  panel->ShowItemPanel(three, nullptr);
  ASSERT_TRUE(Shown(panel->Fuse));
  ASSERT_NE(panel->_chekerFuse.Get(), nullptr);
  EXPECT_TRUE(panel->_chekerFuse.Get()->activeInHierarchy());
  EXPECT_EQ(panel->MergeAmount, 1.0f);
  // Showing details must not write a save. This also makes sure that the file found further down
  // comes from the fuse.
  EXPECT_FALSE(SavedFile().has_value());

  panel->Fuse.Get()->Press();
  // The answer: the new item's picture bursts in over a flash of its tile, then settles.
  EXPECT_FLOAT_EQ(panel->ItemImage->transform()->localScale().x, ItemPanel::kCelebrateScale);
  EXPECT_NE(panel->PanelImage->color(), ItemPanel::Item->GetColor());
  // Long enough for the burst and the flash to end; the scale has to be back at 1 and the tile at
  // the item's colour.
  game.StepSeconds(0.6);
  EXPECT_NEAR(panel->ItemImage->transform()->localScale().x, 1.0f, 1e-3f);
  const Color settled = panel->PanelImage->color();
  const Color tile = ItemPanel::Item->GetColor();
  // Compared channel by channel with a small tolerance, as the fading flash need not land on the
  // exact value.
  EXPECT_NEAR(settled.r, tile.r, 0.01f);
  EXPECT_NEAR(settled.g, tile.g, 0.01f);
  EXPECT_NEAR(settled.b, tile.b, 0.01f);
  ASSERT_NE(ItemPanel::Item, nullptr);
  // The panel's static Item now is the fused one: the same type, one quality higher, from common
  // to uncommon.
  EXPECT_EQ(ItemPanel::Item->IType, ItemType::Revolver);
  EXPECT_EQ(ItemPanel::Item->IQuality, ItemQuality::uncommon);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // The result is a single copy, so there is nothing left to fuse.
  EXPECT_FALSE(Shown(panel->Fuse));
  const auto saved = SavedFile();
  ASSERT_TRUE(saved.has_value());
  bool fusedSaved = false;
  // Looks through all saved weapons, so the test does not depend on where the fused one is placed.
  for (const auto& item : *saved->Persistent_weapons) {
    fusedSaved |= item->IType == ItemType::Revolver && item->IQuality == ItemQuality::uncommon;
  }
  EXPECT_TRUE(fusedSaved);
}

TEST_F(InventoryScreenTest, EquippingWritesTheSaveClosesThePanelAndMarksTheNewSlot) {
  Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  auto revolver = Own<WeaponItem>(ItemType::Revolver, ItemQuality::rare, 1);
  Open();
  panel->ShowItemPanel(revolver, nullptr);
  panel->EquipBtn.Get()->Press();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Compares the pointers: the equipment must hold the very item from the list, not an equal copy.
  EXPECT_EQ(Inventory::GetEquipment()->Weapon, revolver);
  bool marked = false;
  // Equipping refreshes the grid, so the slots are fetched again and found by their item.
  for (itemSlot* slot : Slots()) {
    if (slot->Item == revolver) marked = Shown(slot->EquipCheker);
  }
  EXPECT_TRUE(marked);
  const auto saved = SavedFile();
  ASSERT_TRUE(saved.has_value());
  // The save names the equipped weapon by its ID, which must match the item in memory.
  EXPECT_EQ(saved->EquippedWeaponID, revolver->ID);
}

TEST_F(InventoryScreenTest, TheActionRowHasNoGapAndTheCarriedItemShowsAsEquipped) {
  auto single = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  auto three = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 3);
  auto rounds = Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  Open();
  auto x = [](const Ref<Button>& b) {
    return b.Get()->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x;
  };
  auto label = [](const Ref<Button>& b) {
    return b.Get()->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text();
  };
  // The row from the right: Upgrade, then Fuse when there is one, then Equip in the next place.
  panel->ShowItemPanel(three, nullptr);
  // Both places are measured on a stack of three, where the row is complete. The later cases
  // compare with these two numbers, so no layout constant is repeated here.
  const float fuseX = x(panel->Fuse);
  const float equipX = x(panel->EquipBtn);
  ASSERT_LT(equipX, fuseX);
  struct Case {
    const char* name;
    std::shared_ptr<IItem> item;
    bool equipFirst;  // the item is equipped before its details open
    bool fuse;
    float equipAt;
    bool canEquip;
    const char* equipLabel;
  };
  // The order matters: the third case equips the single pistol that the second one showed as free,
  // and the last returns to the stack to prove that Equip also moves back.
  const Case cases[] = {
      {"a stack of three", three, false, true, equipX, true, "Equip"},
      {"a single copy: Equip takes the fuse's place", single, false, false, fuseX, true, "Equip"},
      {"the weapon carried", single, true, false, fuseX, false, "Equipped"},
      {"the ammunition carried", rounds, true, false, fuseX, false, "Equipped"},
      {"a stack again", three, false, true, equipX, true, "Equip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Done before the panel opens, since the panel decides on the label and on whether Equip can
    // be pressed while showing the item.
    if (c.equipFirst) Inventory::EquipItem(c.item);
    panel->ShowItemPanel(c.item, nullptr);
    EXPECT_EQ(Shown(panel->Fuse), c.fuse);
    EXPECT_FLOAT_EQ(x(panel->EquipBtn), c.equipAt);
    EXPECT_EQ(panel->EquipBtn.Get()->interactable(), c.canEquip);
    EXPECT_EQ(label(panel->EquipBtn), c.equipLabel);
  }
  // After a fuse the panel reopens on the fused copy: Equip moves up beside Upgrade.
  panel->ShowItemPanel(three, nullptr);
  // The fuse uses up the stack and the panel reopens on one copy, so the row has to be laid out
  // again without a new call from the test.
  panel->Fuse.Get()->Press();
  EXPECT_FALSE(Shown(panel->Fuse));
  EXPECT_FLOAT_EQ(x(panel->EquipBtn), fuseX);
}

TEST_F(InventoryScreenTest, UpgradingCostsTheLevelTimesTwoHundredAndRecoloursThePrice) {
  // At level 4 the upgrade costs 4 x 200 = 800. Of 1000 coins 200 are left, and the next price is
  // 5 x 200 = 1000.
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1, 4);
  auto revolver = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1, 5);  // at its top level
  Inventory::LoadCoins(1000);
  Open();
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  panel->ShowItemPanel(pistol, nullptr);
  EXPECT_EQ(TextOf(panel->Price), "800");
  // Green means that the coins cover the price: 1000 against 800.
  EXPECT_EQ(panel->Price.Get()->color(), green);
  ASSERT_NE(panel->_chekerUpgrade.Get(), nullptr);
  EXPECT_TRUE(panel->_chekerUpgrade.Get()->activeSelf());

  panel->Upgrade.Get()->Press();
  EXPECT_FLOAT_EQ(panel->ItemImage->transform()->localScale().x, ItemPanel::kCelebrateScale) << "an upgrade answers";
  EXPECT_EQ(pistol->lvl, 5);
  EXPECT_EQ(Inventory::GetAllCoins(), 200);
  EXPECT_EQ(TextOf(panel->Price), "1000");
  // The level line changes at once; only larger steps count up.
  EXPECT_EQ(StatValues().front(), "5/5");
  // 200 coins do not buy the next level: the price turns grey and the marker goes.
  EXPECT_EQ(panel->Price.Get()->color(), grey);
  EXPECT_FALSE(panel->_chekerUpgrade.Get()->activeSelf());
  const auto saved = SavedFile();
  ASSERT_TRUE(saved.has_value());
  // The save must hold the coins after payment, so it is written after they are taken.
  EXPECT_EQ(saved->PersistentGoldAmount, 200);

  // A failed upgrade flashes the price red for a tenth of a second and writes nothing.
  std::filesystem::remove(SaveSystem::FilePath());
  // Lets the first upgrade's burst end; otherwise its leftover scale could be taken for an answer
  // to the failed press.
  game.StepSeconds(0.6);
  panel->Upgrade.Get()->Press();
  EXPECT_NEAR(panel->ItemImage->transform()->localScale().x, 1.0f, 1e-3f) << "a failed one does not";
  game.StepFrames(1);
  // Only the ranges of red and green are checked, so the exact shade during the flash is free.
  EXPECT_GT(panel->Price.Get()->color().r, 0.5f);
  EXPECT_LT(panel->Price.Get()->color().g, 0.5f);
  // Twice the length of the flash, after which the price is grey again.
  game.StepSeconds(0.2);
  EXPECT_EQ(panel->Price.Get()->color(), grey);
  EXPECT_EQ(pistol->lvl, 5);
  EXPECT_FALSE(SavedFile().has_value());

  panel->ShowItemPanel(revolver, nullptr);
  EXPECT_FALSE(panel->_chekerUpgrade.Get()->activeSelf());
}

TEST_F(InventoryScreenTest, TheUpgradeMarkerFollowsTheItemShown) {
  auto cheap = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1, 1);
  auto dear = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1, 4);
  // 300 coins pay for the pistol's upgrade at 1 x 200, but not for the revolver's at 4 x 200 =
  // 800.
  Inventory::LoadCoins(300);
  Open();
  panel->ShowItemPanel(cheap, nullptr);
  ASSERT_NE(panel->_chekerUpgrade.Get(), nullptr);
  EXPECT_TRUE(panel->_chekerUpgrade.Get()->activeSelf());
  // The marker already exists from the first item, so it must be switched off and not merely left
  // uncreated.
  panel->ShowItemPanel(dear, nullptr);
  EXPECT_FALSE(panel->_chekerUpgrade.Get()->activeSelf());
}

TEST_F(InventoryScreenTest, TheStatsToggleSwitchesBetweenTheShortAndTheFullListAtOnce) {
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1, 2);
  Open();
  panel->ShowItemPanel(pistol, nullptr);
  const WeaponStats& s = pistol->Stats;
  // The damage an upgrade adds stands beside the damage, as a gain: "26 +6".
  const std::string g = " <color=#00FF00>+" + std::to_string(s.UpgradeAdd) + "</color>";
  ASSERT_GT(s.UpgradeAdd, 0);
  // The short list has four lines: level, highest damage, 12 and the fire rate.
  EXPECT_EQ(StatValues(), (std::vector<std::string>{"2/5", std::to_string(s.MaxDamage) + g, "12", "4.0"}));
  // No frame is stepped after the toggle, so the list has to be rebuilt in the same call. It grows
  // from four lines to eight, and the lowest damage gets the same gain.
  Stats()->_showStatsToggle.Get()->SetIsOn(true);
  EXPECT_EQ(StatValues(),
            (std::vector<std::string>{"2/5", std::to_string(s.MaxDamage) + g, std::to_string(s.MinDamage) + g, "12",
                                      "1.5", "4.0", fmt::format("{:.7g}%", s.criticalСhance * 100.0f), "200%"}));
  // The choice stays for the next item.
  panel->ShowItemPanel(pistol, nullptr);
  // The panel is shown anew and still has all eight lines, so the setting belongs to the stats
  // view and not to one showing of an item.
  EXPECT_EQ(StatValues().size(), 8u);
}

TEST_F(InventoryScreenTest, TheUpgradeGainShowsOnlyWhereAnUpgradeAddsIt) {
  auto top = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1, 5);  // at its top level
  auto rounds = Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::rare, 1, 3);
  Open();
  // The full list is switched on so that the checks below also cover the lines that the short one
  // leaves out.
  Stats()->_showStatsToggle.Get()->SetIsOn(true);
  panel->ShowItemPanel(top, nullptr);
  ASSERT_EQ(top->lvl, top->MaxLvl);
  // Equal to the bare number, so not even an empty gain may follow it.
  EXPECT_EQ(StatValues()[1], std::to_string(top->Stats.MaxDamage)) << "no upgrade is left to add anything";
  panel->ShowItemPanel(rounds, nullptr);
  for (const std::string& value : StatValues()) {
    EXPECT_EQ(value.find('('), std::string::npos) << value << ": ammunition does not grow with its level";
    EXPECT_EQ(value.find('+'), std::string::npos) << value;
  }
}

TEST_F(InventoryScreenTest, NoTimeBetweenShotsShowsADashForTheFireRate) {
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  // Without a time between shots the rate has no finite value. The fire rate is the last line of
  // the short list, which is why back() is read.
  pistol->Stats.shotReload = 0.0f;
  Open();
  panel->ShowItemPanel(pistol, nullptr);
  EXPECT_EQ(StatValues().back(), "—");
}

TEST_F(InventoryScreenTest, FeatureLinesListTheUnlockedOnesAndTheNextLockedOne) {
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::uncommon, 1);
  Open();
  panel->ShowItemPanel(pistol, nullptr);
  const auto lines = FeatureLines();
  // All features the item has, plus a single line for the next one it lacks.
  ASSERT_EQ(lines.size(), pistol->AvailableFeatures.size() + 1);
  // Stops before the last line, which is the locked one. Writing i + 1 < size keeps the test
  // correct for an empty list, where size - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_FALSE(lines[i].second) << lines[i].first;
  // rfind with position 0 tests for a prefix; the numbers after it are left free.
  EXPECT_EQ(lines.front().first.rfind("Critical chance ", 0), 0u) << lines.front().first;
  EXPECT_TRUE(lines.back().second);
  // The item is uncommon, so the locked line names the next quality as the condition.
  EXPECT_NE(lines.back().first.find("Rare</color> or higher)"), std::string::npos) << lines.back().first;

  // Every slot unlocked: no locked line and nothing logged.
  pistol->NextFeatures.clear();
  // Cleared so that the counts below cover only the second showing.
  console.Clear();
  panel->ShowItemPanel(pistol, nullptr);
  EXPECT_EQ(FeatureLines().size(), pistol->AvailableFeatures.size());
  for (const auto& line : FeatureLines()) EXPECT_FALSE(line.second);
  EXPECT_EQ(console.Count(LogLevel::Error), 0);
  EXPECT_EQ(console.Count(LogLevel::Warning), 0);
}

}  // namespace

namespace {

TEST_F(InventoryScreenTest, TheEquipmentViewShowsTheEquippedItemsOnTheirQualityColours) {
  auto rare = Own<WeaponItem>(ItemType::Revolver, ItemQuality::rare, 1);
  auto rounds = Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::uncommon, 1);
  // Only the weapon is equipped. The ammunition stays the standard one, so its tile is expected in
  // the common colour.
  Inventory::EquipItem(rare);
  Open();
  auto* view = screen->PlayerPanel.Get()->GetComponent<UIEquipment>();
  ASSERT_NE(view, nullptr);
  game.StepSeconds(1.1);
  EXPECT_EQ(view->WeaponBG.Get()->color(), GameAssets::Instance.Get()->rare);
  EXPECT_EQ(view->AmmoBG.Get()->color(), GameAssets::Instance.Get()->common);

  panel->ShowItemPanel(rounds, nullptr);
  panel->EquipBtn.Get()->Press();
  // Checked with no frame stepped after the press: equipping itself must refresh the view.
  EXPECT_EQ(view->AmmoBG.Get()->color(), GameAssets::Instance.Get()->uncomon);
}

}  // namespace

namespace {

// The real main menu, opened on a save of a returning player.
TEST_F(InventoryScreenTest, TheMenuShowsTheSavedItemsOnItsInventoryPage) {
  auto revolver = Own<WeaponItem>(ItemType::Revolver, ItemQuality::rare, 3, 2);
  Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1);
  Inventory::EquipItem(revolver);
  // Has to be set before Save so that the file describes a player who has been here before.
  SaveSystem::IsNotFirstEntry = true;
  ASSERT_TRUE(SaveSystem::Save());
  NextProcess();

  game.LoadScene("Menu", MenuScene::Build);
  // A few frames for the menu to load its data and fill the page.
  game.StepFrames(3);
  auto* menuScreen = World::FindObjectOfType<UIInventory>();
  ASSERT_NE(menuScreen, nullptr);
  // The helpers read through screen, so it is pointed at the menu's page. The fixture's panel
  // stays unset here, which is why the details are fetched from the screen below.
  screen = menuScreen;
  const auto slots = Slots();
  // Two items were saved, but the page opens on the weapons, so only the revolver is listed.
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->Item->IType, ItemType::Revolver);
  EXPECT_EQ(TextOf(slots[0]->Amount), "x3");
  EXPECT_TRUE(Shown(slots[0]->EquipCheker));

  // The details open over the whole menu, not inside the sliding page.
  slots[0]->Button.Get()->Press();
  ItemPanel* details = screen->itemPanel.Get();
  ASSERT_TRUE(details->gameObject()->activeSelf());
  Transform* canvas = details->transform()->parent();
  // No parent above it: this is the root canvas. As its last child, the panel is drawn after its
  // siblings and covers them.
  EXPECT_EQ(canvas->parent(), nullptr);
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), details->transform());
}

}  // namespace

// Slots are built for the rows on screen and a screen beyond, and more as the grid scrolls
// towards them: opening the page costs the same with 3 000 items as with a few, and every
// item is still reached by scrolling, in order.
TEST_F(InventoryScreenTest, ALargeInventoryBuildsOnlyTheSlotsNearTheView) {
  constexpr int kItems = 3000;
  for (int i = 0; i < kItems; ++i) Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1);
  Open();
  ASSERT_NE(screen->itemScroll.Get(), nullptr);
  // Several frames, so that slots added step by step after opening are counted as well.
  game.StepFrames(5);
  const std::size_t opened = Slots().size();
  // At least one batch must be there, and fewer than eight, far below the 3000 items.
  EXPECT_GE(opened, UIInventory::kSlotBatch);
  EXPECT_LT(opened, 8 * UIInventory::kSlotBatch) << "no more than the view and a screen beyond";
  game.StepFrames(30);
  EXPECT_EQ(Slots().size(), opened) << "nothing more while the view stays at the top";
  // Scrolled to the end again and again, the grid reaches the last item.
  for (int i = 0; i < 400 && Slots().size() < static_cast<std::size_t>(kItems); ++i) {
    // 0 is the bottom of the scroll range. The content grows with each batch, so the position has
    // to be set again on each pass.
    screen->itemScroll.Get()->SetVerticalNormalizedPosition(0.0f);
    game.StepFrames(1);
  }
  const auto slots = Slots();
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(kItems));
  const ItemList items = screen->GetItems();
  // The last slot must hold the last item, so reaching the full number by building some items
  // twice would fail.
  EXPECT_EQ(std::static_pointer_cast<IItem>(slots.back()->Item), items.back());
  // A refresh (a fuse, an equip, the other tab) rebuilds as many as were built, so the view
  // stays where it was.
  screen->RefreshInventoryItems();
  // Counted with no frame stepped: the refresh has to rebuild all the slots in one call.
  EXPECT_EQ(Slots().size(), static_cast<std::size_t>(kItems));
}

TEST(StatCountUp, CountsOnlyBetweenLeadingNumbersThatMoveMoreThanAStep) {
  struct Case {
    const char* from;
    const char* to;
    bool counts;
    float start;
    float end;
    int decimals;
    const char* suffix;
  };
  // A count needs a leading number on both sides, here 26 to 32. The decimals follow the new text
  // (two for "2.25", none for "40%"), and so does the suffix, so the gain reads +7 from the start.
  // In "3/5" to "3/10" the leading 3 does not change, and a text with no leading number gives
  // nothing to count.
  const Case cases[] = {
      {"26 <color=#00FF00>+6</color>", "32 <color=#00FF00>+7</color>", true, 26, 32, 0, " <color=#00FF00>+7</color>"},
      {"4/5", "5/5", false, 0, 0, 0, ""},  // one step just changes
      {"3/5", "3/10", false, 0, 0, 0, ""},
      {"1.5", "2.25", true, 1.5f, 2.25f, 2, ""},
      {"12.5%", "40%", true, 12.5f, 40, 0, "%"},
      {"∞", "∞", false, 0, 0, 0, ""},
      {"—", "4.0", false, 0, 0, 0, ""},
      {"26", "", false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const auto count = UIStats::CountBetween(c.from, c.to);
    ASSERT_EQ(count.has_value(), c.counts);
    // The pairs that do not count have no further fields to compare.
    if (!count) continue;
    EXPECT_FLOAT_EQ(count->from, c.start);
    EXPECT_FLOAT_EQ(count->to, c.end);
    EXPECT_EQ(count->decimals, c.decimals);
    EXPECT_EQ(count->suffix, c.suffix);
    EXPECT_EQ(count->Text(count->to), c.to) << "the count ends on the new text";
  }
}

TEST_F(InventoryScreenTest, AnUpgradeSaysWhatItGivesAndCountsTheDamageUp) {
  auto pistol = Own<WeaponItem>(ItemType::Pistol, ItemQuality::common, 1, 3);
  auto top = Own<WeaponItem>(ItemType::Revolver, ItemQuality::common, 1, 5);
  auto rounds = Own<AmmoItem>(ItemType::ExplosiveAmmo, ItemQuality::common, 1, 2);
  // Enough for both presses below, at 3 x 200 and 4 x 200 coins.
  Inventory::LoadCoins(5000);
  Open();
  panel->ShowItemPanel(top, nullptr);
  EXPECT_EQ(TextOf(panel->Gain), "Top level");
  panel->ShowItemPanel(rounds, nullptr);
  // Ammunition gains no damage from a level, so the panel names the next level instead: 2 becomes
  // 3.
  EXPECT_EQ(TextOf(panel->Gain), "Level 3");

  panel->ShowItemPanel(pistol, nullptr);
  // Both are read before the press, because the upgrade changes them in the item itself.
  const int gain = pistol->Stats.UpgradeAdd;
  const int before = pistol->Stats.MaxDamage;
  // A step of one would not count up, and there would be no whole number between the old and the
  // new value for the midway check.
  ASSERT_GT(gain, 1);
  EXPECT_EQ(TextOf(panel->Gain), "Damage +" + std::to_string(gain));
  panel->Upgrade.Get()->Press();
  EXPECT_EQ(pistol->Stats.MaxDamage, before + gain);
  EXPECT_EQ(TextOf(panel->Gain), "Damage +" + std::to_string(pistol->Stats.UpgradeAdd)) << "the next one's gain";
  // The damage starts from its old value and counts up to the new one; the level just changes.
  EXPECT_EQ(StatValues()[0], "4/5");
  // The number ends at the first space, where the coloured gain begins. No frame has run since the
  // press, so the old damage is still shown.
  EXPECT_EQ(StatValues()[1].substr(0, StatValues()[1].find(' ')), std::to_string(before));
  game.StepSeconds(UIStats::kCountSeconds / 2);
  // stoi reads the leading digits and stops at the space before the gain.
  const int midway = std::stoi(StatValues()[1]);
  EXPECT_GT(midway, before);
  EXPECT_LT(midway, before + gain);
  // Another full length after the half, so the count is certainly over and the exact final text
  // can be compared.
  game.StepSeconds(UIStats::kCountSeconds);
  EXPECT_EQ(StatValues()[1], std::to_string(before + gain) + " <color=#00FF00>+" +
                                 std::to_string(pistol->Stats.UpgradeAdd) + "</color>");
  // Another item shown meanwhile does not count from this one.
  panel->Upgrade.Get()->Press();
  panel->ShowItemPanel(top, nullptr);
  EXPECT_EQ(StatValues()[1], std::to_string(top->Stats.MaxDamage));
}
