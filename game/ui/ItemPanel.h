#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class Button;
class GameObject;
class IItem;
class Image;
class RectTransform;
class Text;
class UIStats;
class itemSlot;

// The item details: picture, name and quality, the stats view, the upgrade price and the
// equip, fuse, upgrade and close buttons for the item shown. Equip and fuse write the save
// file at once; a successful upgrade is saved by the inventory.
class ItemPanel : public Component {
 public:
  Ref<Image> ItemImage;
  Ref<Image> PanelImage;
  Ref<UIStats> WeaponStats;
  Ref<Text> Amount;
  Ref<Text> Name;
  Ref<Text> Price;
  Ref<Text> Quality;
  Ref<Button> Close;
  Ref<Button> Fuse;
  Ref<Button> EquipBtn;
  Ref<Button> Upgrade;
  Ref<Text> Gain;                                  // under the upgrade button's label: what the next upgrade gives
  static constexpr float kCelebrateScale = 1.35f;  // the picture's scale as it bursts in
  Ref<RectTransform> Card;                         // the card that scales in when the panel opens
  UiEvent<> OnEquip;                               // after an item was equipped
  UiEvent<bool> OnShow;                            // true when the panel is enabled, false when it is disabled
  float MergeAmount = 0.0f;                        // copies a fuse of the shown stack makes
  static inline std::shared_ptr<IItem> Item;       // the item last passed to ShowItemPanel
  Ref<GameObject> _chekerFuse;
  Ref<GameObject> _chekerUpgrade;

  static int UpgradePrice(const IItem& item);
  // What the next upgrade gives, as the upgrade button says it: the damage a weapon's next
  // level adds ("Damage +6"), the level an ammunition goes to ("Level 4"), or that the item
  // is at its top level.
  static std::string NextUpgradeText(const IItem& item);

  void ShowItemPanel(std::shared_ptr<IItem> item, itemSlot* slot);
  void CloseItemPanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill(const std::shared_ptr<IItem>& item, itemSlot* slot);
  // Equip, or a disabled "Equipped" for the item already carried.
  void BindEquip(const std::shared_ptr<IItem>& item);
  // With nothing to fuse the equip button takes the fuse button's place: no gap in the row.
  void PlaceEquip(bool fuseShown);
  void BindFuse(const std::shared_ptr<IItem>& item, itemSlot* slot);
  void BindUpgrade(const std::shared_ptr<IItem>& item);
  void OnUpgradeClick(const std::shared_ptr<IItem>& item);
  // The answer to a fuse or an upgrade: the picture scales in over a flash, with a chime.
  void Celebrate(float pitch);
  // Green when the item can be upgraded at its price, grey otherwise.
  void PriceColor(const IItem& item);
  // The upgrade marker, made on first need, shown exactly when the upgrade is possible.
  void UpgradeMarker(const IItem& item);
  // A copy of the attention marker at the top-right corner of the button.
  static GameObject* MakeMarker(Button* button);

  std::optional<Vector2> equipHome_;  // where the builder put the equip button
};
