/*
 * Ties a toggle to one shared ammunition record: Show stores it, and the count text and the
 * pressable state are read from it afterwards. The text is rewritten on the weapon's Reload event,
 * while pressability is polled in Update.
 */
#include "game/ui/UIAmmoToggle.h"

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/RangeWeapon.h"
#include "game/items/EnumExtentions.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/ui/UIBattleController.h"

std::string UIAmmoToggle::GetAmmoCount() const { return Ammo ? UIBattleController::GetAmmoCount(*Ammo) : ""; }

void UIAmmoToggle::Show(std::shared_ptr<PlayerAmmo> playerAmmo, std::function<void(bool)> p) {
  // Stored before the base Show runs, because the count text and the sprite are both read from
  // Ammo.
  Ammo = std::move(playerAmmo);
  // A toggle back from the pool forgets the handler of its last ammunition.
  if (Toggle* t = _toggle.Get()) t->onValueChanged.RemoveAllListeners();
  SpriteTextToggle::Show(GetAmmoCount(), Ammo ? EnumExtentions::GetSprite(Ammo->ItemType) : nullptr, std::move(p));
}

void UIAmmoToggle::UpdateAmmoText() { SetText(GetAmmoCount()); }

void UIAmmoToggle::OnEnable() { StartRoutine(SubscribeWhenArmed()); }

// The toggle may be enabled before the weapon exists, so subscribing waits for it.
Routine UIAmmoToggle::SubscribeWhenArmed() {
  co_await WaitUntil([] { return BattleRefs::Weapon.IsAlive(); });
  if (RangeWeapon* w = BattleRefs::Weapon.Get()) w->Reload.Add(this, [this] { UpdateAmmoText(); });
}

void UIAmmoToggle::OnDisable() {
  if (RangeWeapon* w = BattleRefs::Weapon.Get()) w->Reload.Remove(this);
}

void UIAmmoToggle::Update() {
  Toggle* t = _toggle.Get();
  if (t == nullptr) return;
  // Infinite ammunition stays pressable even with BulletsCount at 0; without a record the toggle
  // is disabled.
  t->SetInteractable(Ammo && (Ammo->IsInfinity || Ammo->BulletsCount > 0));
}
