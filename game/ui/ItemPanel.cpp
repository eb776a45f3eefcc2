/*
 * Fills the item details for one item at a time and runs its equip, fuse and upgrade actions.
 * ShowItemPanel records the item and picks its sprite, then Fill writes the texts, rebinds the
 * buttons and activates the object, which starts the opening animation and raises OnShow. The same
 * widgets serve item after item, so old listeners are removed before new ones are added. Fusing
 * closes the panel and shows the result through ShowItemPanel again, while an upgrade refreshes
 * the open panel in place. Widget references are checked before use, so a panel lacking some of
 * them still fills the rest.
 */
#include "game/ui/ItemPanel.h"

#include <fmt/format.h>

#include "engine/loc/LocalizedLabel.h"
#include "engine/loc/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundManager.h"
#include "game/items/AmmoItem.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/items/WeaponItem.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/UIStats.h"
#include "game/ui/itemSlot.h"

namespace {
constexpr int kPricePerLevel = 200;
const Color kCanUpgrade{0.0f, 1.0f, 0.0f, 1.0f};
const Color kCannotUpgrade{0.5f, 0.5f, 0.5f, 1.0f};
const Color kFailed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kFlashSeconds = 0.1f;
constexpr float kEnterScale = 0.9f;
constexpr float kEnterSeconds = 0.2f;

void ShowArea(Component* area, bool shown) {
  if (area != nullptr) area->gameObject()->SetActive(shown);
}
}  // namespace

// Grows linearly with the current level: an item at level 3 costs 3 * 200 = 600 to upgrade, and
// 800 once it is at level 4.
int ItemPanel::UpgradePrice(const IItem& item) { return item.lvl * kPricePerLevel; }

std::string ItemPanel::NextUpgradeText(const IItem& item) {
  // The top level is tested first, so a finished weapon does not promise more damage. A weapon
  // whose UpgradeAdd is 0 falls through to the level text: at level 3 it announces level 4.
  if (item.lvl >= item.MaxLvl) return LocalisationExt::GetLocalizedString("ItemTopLevel", "UI");
  if (const auto* weapon = dynamic_cast<const WeaponItem*>(&item); weapon != nullptr && weapon->Stats.UpgradeAdd > 0) {
    return fmt::format("{0} +{1}", LocalisationExt::GetLoclisedStringName(LocaliseItemStatKeys::Damage),
                       weapon->Stats.UpgradeAdd);
  }
  return fmt::format("{0} {1}", LocalisationExt::GetLoclisedStringName(LocaliseItemStatKeys::LvL), item.lvl + 1);
}

void ItemPanel::OnEnable() {
  if (RectTransform* card = Card.Get()) {
    // Each activation starts again from 0.9. OutBack overshoots full size a little before
    // settling.
    card->transform()->SetLocalScale({kEnterScale, kEnterScale, 1.0f});
    Tweens::Scale(card->transform(), 1.0f, kEnterSeconds).SetEase(Ease::OutBack);
  }
  OnShow.Invoke(true);
}

void ItemPanel::OnDisable() { OnShow.Invoke(false); }

// Deactivating raises OnShow(false) through OnDisable. Item keeps its value, so it names the last
// item shown even while the panel is closed.
void ItemPanel::CloseItemPanel() { gameObject()->SetActive(false); }

void ItemPanel::ShowItemPanel(std::shared_ptr<IItem> item, itemSlot* slot) {
  // Stored before the checks below: a null item clears Item, but leaves the widgets and the
  // panel's visibility as they were.
  Item = item;
  if (!item) return;
  Image* picture = ItemImage.Get();
  if (const auto weapon = std::dynamic_pointer_cast<WeaponItem>(item)) {
    if (picture != nullptr) picture->SetSprite(EnumExtentions::GetSprite(weapon->IType));
  } else if (const auto ammo = std::dynamic_pointer_cast<AmmoItem>(item)) {
    if (picture != nullptr) picture->SetSprite(EnumExtentions::GetSprite(ammo->IType));
  } else {
    return;
  }
  // Hidden before Fill calls Show, so the stats view goes through a full hide and show for every
  // item.
  if (UIStats* stats = WeaponStats.Get()) stats->Hide();
  Fill(item, slot);
}

void ItemPanel::Fill(const std::shared_ptr<IItem>& item, itemSlot* slot) {
  if (Button* close = Close.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { CloseItemPanel(); }, this);
  }
  if (Text* name = Name.Get()) name->SetText(LocalisationExt::GetLoclisedStringName(item->IType));
  if (Text* quality = Quality.Get()) {
    quality->SetText(LocalisationExt::GetLoclisedStringName(item->IQuality));
    quality->SetColor(item->GetColor());
  }
  if (UIStats* stats = WeaponStats.Get()) stats->Show(item);
  if (Image* panel = PanelImage.Get()) panel->SetColor(item->GetColor());

  // Standard ammunition has no actions here, so its buttons, stock and price are hidden and the
  // binding steps are skipped. The gain line needs no call of its own because it is a child of the
  // upgrade button.
  if (item->IType == ItemType::StandartAmmo) {
    ShowArea(EquipBtn.Get(), false);
    ShowArea(Upgrade.Get(), false);
    ShowArea(Fuse.Get(), false);
    ShowArea(Amount.Get(), false);
    ShowArea(Price.Get(), false);
  } else {
    ShowArea(EquipBtn.Get(), true);
    ShowArea(Upgrade.Get(), true);
    ShowArea(Amount.Get(), true);
    ShowArea(Price.Get(), true);
    ShowArea(Fuse.Get(), item->HaveStack());
    PlaceEquip(item->HaveStack());
    // Integer division drops the remainder: a stack of 7 gives 2 fusions, a stack of 2 gives none.
    const int merges = item->amountInStack / 3;  // each fusion takes three
    MergeAmount = static_cast<float>(merges);
    if (Text* amount = Amount.Get()) {
      amount->SetText(TextFormat::Format(LocalisationExt::GetLocalizedString("ItemOwned", "UI"),
                                         {item->amountInStack, static_cast<int>(MergeAmount)}));
    }
    BindEquip(item);
    BindFuse(item, slot);
    BindUpgrade(item);
  }
  transform()->SetAsLastSibling();  // over everything else on the canvas
  // Comes after the filling, so when a closed panel opens, OnShow(true) reaches listeners with the
  // new item already in place.
  gameObject()->SetActive(true);
}

void ItemPanel::PlaceEquip(bool fuseShown) {
  Button* equip = EquipBtn.Get();
  Button* fuse = Fuse.Get();
  if (equip == nullptr || fuse == nullptr) return;
  auto* equipRect = equip->gameObject()->GetComponent<RectTransform>();
  auto* fuseRect = fuse->gameObject()->GetComponent<RectTransform>();
  if (equipRect == nullptr || fuseRect == nullptr) return;
  // Taken once, before the first move. Reading it on a later call could return the fuse button's
  // place and lose the original one.
  if (!equipHome_) equipHome_ = equipRect->anchoredPosition();
  // The two positions are interchangeable because the builder anchors both buttons to the same
  // corner. With its offsets, equip sits 864 from the right beside a fuse button, and 480 from the
  // right without one.
  equipRect->SetAnchoredPosition(fuseShown ? *equipHome_ : fuseRect->anchoredPosition());
}

void ItemPanel::BindEquip(const std::shared_ptr<IItem>& item) {
  Button* equip = EquipBtn.Get();
  if (equip == nullptr) return;
  const bool carried = item->isEquiped;
  equip->SetInteractable(!carried);
  if (Transform* text = equip->transform()->Find("Text")) {
    if (auto* label = text->gameObject()->GetComponent<LocalizedLabel>()) {
      // Changes the entry, not the text, so the caption stays tied to the localisation table.
      label->SetEntry(carried ? "ItemEquipped" : "ItemEquip");
    }
  }
  equip->onClick.RemoveAllListeners();
  // The listener holds the item by shared pointer, which keeps it alive while the button is bound.
  // Saving comes last, after the OnEquip listeners have run.
  equip->onClick.AddListener(
      [this, item] {
        Inventory::EquipItem(item);
        CloseItemPanel();
        OnEquip.Invoke();
        SaveSystem::Save();
      },
      this);
}

void ItemPanel::BindFuse(const std::shared_ptr<IItem>& item, itemSlot* slot) {
  Button* fuse = Fuse.Get();
  if (fuse == nullptr) return;
  // The marker is a child of the fuse button, so it appears and disappears with it and needs no
  // switching of its own. It is made once and reused for later stacks.
  if (item->HaveStack() && !_chekerFuse.Get()) _chekerFuse = MakeMarker(fuse);
  fuse->onClick.RemoveAllListeners();
  const Ref<itemSlot> slotRef(slot);
  fuse->onClick.AddListener(
      [this, item, slotRef] {
        std::shared_ptr<IItem> fused = Inventory::FuseStack(item);
        SaveSystem::Save();
        // Closing first makes ShowItemPanel open the panel anew, so the card's entrance plays for
        // the fused item. If the fusion returns null, the panel simply stays closed.
        CloseItemPanel();
        // Has to precede the call that displays the stats: Show, reached through ShowItemPanel
        // here, and Init in OnUpgradeClick.
        if (UIStats* stats = WeaponStats.Get()) stats->CountUpNext();
        ShowItemPanel(fused, slotRef.Get());
        Celebrate(1.0f);
      },
      this);
}

void ItemPanel::BindUpgrade(const std::shared_ptr<IItem>& item) {
  // The texts, the marker and the colour are updated before the button is looked up, so they are
  // right even without one.
  if (Text* price = Price.Get()) price->SetText(fmt::format("{0}", UpgradePrice(*item)));
  if (Text* gain = Gain.Get()) gain->SetText(NextUpgradeText(*item));
  UpgradeMarker(*item);
  PriceColor(*item);
  Button* upgrade = Upgrade.Get();
  if (upgrade == nullptr) return;
  upgrade->onClick.RemoveAllListeners();
  upgrade->onClick.AddListener([this, item] { OnUpgradeClick(item); }, this);
}

void ItemPanel::OnUpgradeClick(const std::shared_ptr<IItem>& item) {
  Text* price = Price.Get();
  // The price is worked out from the level before the upgrade; the calls below compute it again
  // from the item as it is afterwards.
  if (Inventory::UpgradeItem(item, UpgradePrice(*item))) {
    if (price != nullptr) {
      // Stops a red flash still running from an earlier refusal, which would go on writing its
      // colour over the new one.
      Tweens::Kill(price->gameObject());
      price->SetText(fmt::format("{0}", UpgradePrice(*item)));
    }
    if (Text* gain = Gain.Get()) gain->SetText(NextUpgradeText(*item));
    // The colour follows the new price: the next level may be out of reach.
    PriceColor(*item);
    if (UIStats* stats = WeaponStats.Get()) {
      stats->CountUpNext();
      stats->Init();
    }
    Celebrate(1.25f);
    // The grid behind shows the new level when the panel closes.
    MyEventSystem::TriggerEvent(EventKey::RefreshItems);
  } else if (price != nullptr) {
    Tweens::Kill(price->gameObject());
    Tweens::ColorTo(price, kFailed, kFlashSeconds).OnComplete([this, item] {
      // By the time the flash ends another item may be shown, and the price then belongs to that
      // one. Comparing the pointers keeps the old item from recolouring it.
      if (Item == item) PriceColor(*item);
    });
  }
  // Runs after success and refusal alike, since an upgrade can use up what the next one needs.
  UpgradeMarker(*item);
}

void ItemPanel::Celebrate(float pitch) {
  // The item's picture bursts in over a flash of its quality's tile, with a chime.
  if (Image* picture = ItemImage.Get()) {
    Transform* t = picture->transform();
    // Quick repeated upgrades would otherwise leave two tweens setting the same scale.
    Tweens::Kill(picture->gameObject());
    t->SetLocalScale({kCelebrateScale, kCelebrateScale, 1.0f});
    Tweens::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack);
  }
  if (Image* panel = PanelImage.Get(); panel != nullptr && Item) {
    // Read from the item, not from the panel, because a flash cut short leaves the panel partly
    // white and that would become the new resting colour.
    const Color tile = Item->GetColor();
    Tweens::Kill(panel->gameObject());
    // Three quarters of the way to white: a channel of 0.2 starts at 0.2 + 0.8 * 0.75 = 0.8 and
    // fades back to 0.2.
    panel->SetColor(Color::Lerp(tile, Color::White(), 0.75f));
    Tweens::ColorTo(panel, tile, 0.4f);
  }
  SoundManager::PlaySound(Sound::NewDrop, pitch);
}

void ItemPanel::PriceColor(const IItem& item) {
  if (Text* price = Price.Get()) {
    // The same test as in UpgradeMarker, so a green price and a visible marker go together.
    price->SetColor(Inventory::CanUpgrade(item, UpgradePrice(item)) ? kCanUpgrade : kCannotUpgrade);
  }
}

void ItemPanel::UpgradeMarker(const IItem& item) {
  const bool can = Inventory::CanUpgrade(item, UpgradePrice(item));
  // If no marker could be made the reference stays empty, and the next call that finds the upgrade
  // possible tries again. An existing marker is hidden, not destroyed.
  if (can && !_chekerUpgrade.Get()) _chekerUpgrade = MakeMarker(Upgrade.Get());
  if (GameObject* marker = _chekerUpgrade.Get()) marker->SetActive(can);
}

GameObject* ItemPanel::MakeMarker(Button* button) {
  if (button == nullptr) return nullptr;
  const Template prefab = EnumExtentions::LoadPrefab<Template>(GameAsset::InfoCheker);
  if (!prefab) return nullptr;
  GameObject* marker = prefab.Instantiate(button->transform());
  if (marker == nullptr) return nullptr;
  if (auto* rect = marker->GetComponent<RectTransform>()) {
    // Both anchors on one point fix the marker to the button's corner without stretching it,
    // whatever the button's width.
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
  }
  // Drops any rotation the template brings along, so the marker stands upright on the button.
  marker->transform()->SetLocalRotation(0.0f);
  return marker;
}
