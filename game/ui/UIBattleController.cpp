#include "game/ui/UIBattleController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/LocalisationExt.h"
#include "game/items/EnumExtentions.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/ui/SpriteTextButton.h"

namespace {
constexpr float kCountSize = 44.0f;    // the rounds left, reference pixels
constexpr float kCaptionSize = 26.0f;  // the reloading caption, at most
// While reloading the caption takes the disc's middle, its widest part (the icon steps aside):
// the widest it may be there and stay inside the disc (180 across), clear of the ring.
constexpr float kCaptionWidth = 156.0f;
constexpr float kSmallestCaption = 16.0f;
const Vector2 kCountAt{0.0f, 24.0f};  // the count's line above the disc's bottom edge
}  // namespace

// Infinite ammunition shows a sign instead of BulletsCount, which ChangeAmmo ignores for it as
// well.
std::string UIBattleController::GetAmmoCount(const PlayerAmmo& playerAmmo) {
  return playerAmmo.IsInfinity ? "∞" : std::to_string(playerAmmo.BulletsCount);
}

void UIBattleController::AwakeSingleton() {
  RectTransform* root = _btnsRoot.Get();
  _pool = Pool<UIAmmoToggle>(p_toggle, root != nullptr ? root->transform() : nullptr, 1);
  // The group is read from the row's own object; without a row the toggles are later given a null
  // group.
  if (root != nullptr) _toggleGroup = root->GetComponent<ToggleGroup>();
  _currentBulletCountTxt = std::to_string(PlayerStats::CurrentBulletCount);
}

void UIBattleController::OnStart() { StartRoutine(StartControls()); }

Routine UIBattleController::StartControls() {
  // The disc shows the rounds and their icon from the first frame the gun is in the hand; its
  // press, the reload and count reactions and the ammunition row join a second later.
  co_await WaitUntil([] { return BattleRefs::Weapon.IsAlive() && PlayerEquipment::CurrentAmmo != nullptr; });
  if (SpriteTextButton* b = _reloadBtn.Get()) {
    b->SetSprite(EnumExtentions::GetSprite(PlayerEquipment::CurrentAmmo->ItemType));
    SetCaption(std::to_string(PlayerStats::CurrentBulletCount), true);
  }
  co_await WaitSeconds(1.0);
  co_await WaitUntil([] { return BattleRefs::Weapon.IsAlive() && PlayerEquipment::CurrentAmmo != nullptr; });
  _currentBulletCountTxt = std::to_string(PlayerStats::CurrentBulletCount);
  if (SpriteTextButton* b = _reloadBtn.Get()) {
    b->Show(_currentBulletCountTxt, EnumExtentions::GetSprite(PlayerEquipment::CurrentAmmo->ItemType),
            [this] { Reload(); });
    SetCaption(_currentBulletCountTxt, true);
  }
  _canSubscribe = true;
  ShowAmmo();
}

void UIBattleController::OnEnable() { StartRoutine(SubscribeWhenBuilt()); }

Routine UIBattleController::SubscribeWhenBuilt() {
  co_await WaitUntil([this] { return _canSubscribe; });
  if (!isActiveAndEnabled() || subscribed_) co_return;  // disabled meanwhile, or done by another enable
  if (RangeWeapon* w = BattleRefs::Weapon.Get()) {
    w->Reload.Add(this, [this] { OnReload(); });
    w->OnNoBullets.Add(this, [this] { OnNoBullets(); });
  }
  GameEvents::OnBulletCountChange.Add(this, [this] { OnUpdateBulletCount(); });
  subscribed_ = true;
  if (const auto& current = PlayerEquipment::CurrentAmmo) {
    for (const Ref<UIAmmoToggle>& ref : _toggles) {
      UIAmmoToggle* t = ref.Get();
      if (t == nullptr || !t->Ammo || t->Ammo->ItemType != current->ItemType) continue;
      // The ammunition is loaded already: showing it must not reload the gun.
      _current = t;
      if (Toggle* toggle = t->_toggle.Get()) toggle->SetIsOnWithoutNotify(true);
      break;
    }
  }
}

void UIBattleController::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (RangeWeapon* w = BattleRefs::Weapon.Get()) {
    w->Reload.Remove(this);
    w->OnNoBullets.Remove(this);
  }
  GameEvents::OnBulletCountChange.Remove(this);
}

void UIBattleController::Reload() {
  RangeWeapon* w = BattleRefs::Weapon.Get();
  if (w != nullptr && PlayerEquipment::CurrentAmmo) w->LoadAmmo(PlayerEquipment::CurrentAmmo, false);
}

void UIBattleController::ChangeAmmo(bool b, const std::shared_ptr<PlayerAmmo>& playerAmmo, UIAmmoToggle* t) {
  if (!b || !playerAmmo || (!playerAmmo->IsInfinity && playerAmmo->BulletsCount <= 0)) return;
  _current = t;
  if (RangeWeapon* w = BattleRefs::Weapon.Get()) w->LoadAmmo(playerAmmo, false);
  if (SpriteTextButton* button = _reloadBtn.Get()) button->SetSprite(EnumExtentions::GetSprite(playerAmmo->ItemType));
}

void UIBattleController::OnReload() {
  if (GameObject* spinner = _reloadBtnRotate.Get()) {
    spin_.Kill();
    spinner->transform()->SetLocalRotation(0.0f);
    spin_ = Tweens::LocalRotate(spinner->transform(), -360.0f, PlayerStats::ReloadTime, RotateMode::FastBeyond360)
                .OnComplete([this] { OnUpdateBulletCount(); });
  }
  if (_reloadingTxt.empty()) {
    _reloadingTxt = LocalisationExt::GetLoclisedStringName(LocalisedConstants::Reloading) + "…";
  }
  SetCaption(_reloadingTxt, false);
}

// Falls back to the standard rounds. Pressing their toggle is preferred, because that keeps the
// row's highlight and the loaded ammunition in step; loading directly covers the cases where no
// toggle change would occur.
void UIBattleController::OnNoBullets() {
  std::shared_ptr<PlayerAmmo> standart;
  for (const auto& ammo : PlayerEquipment::SpecialAmmo) {
    if (ammo && ammo->ItemType == ItemType::StandartAmmo) standart = ammo;
  }
  UIAmmoToggle* standartToggle = nullptr;
  for (const Ref<UIAmmoToggle>& ref : _toggles) {
    UIAmmoToggle* t = ref.Get();
    if (t != nullptr && t->Ammo && t->Ammo->ItemType == ItemType::StandartAmmo) standartToggle = t;
  }
  // A single toggle sits in a row that ShowAmmo keeps hidden, so with one toggle, or none for the
  // standard rounds, they are loaded directly below.
  if (_toggles.size() > 1 && standartToggle != nullptr) {
    Toggle* toggle = standartToggle->_toggle.Get();
    if (toggle != nullptr && !toggle->isOn()) {
      toggle->SetIsOn(true);  // its change handler loads the standard rounds
    } else {
      // Already on: no change comes to load them, so load them here.
      ChangeAmmo(true, standart, standartToggle);
    }
  } else if (standart) {
    ChangeAmmo(true, standart, _pool.GetFromPool());
  }
  // The text stays empty until the first OnReload has looked it up, so before that the caption is
  // left as it is.
  if (!_reloadingTxt.empty()) SetCaption(_reloadingTxt, false);
}

void UIBattleController::OnUpdateBulletCount() {
  _currentBulletCountTxt = std::to_string(PlayerStats::CurrentBulletCount);
  SetCaption(_currentBulletCountTxt, true);
}

void UIBattleController::SetCaption(const std::string& text, bool counting) {
  SpriteTextButton* b = _reloadBtn.Get();
  if (b == nullptr) return;
  b->SetText(text);
  if (Image* icon = b->_image.Get()) icon->SetEnabled(counting);
  Text* t = b->_txt.Get();
  if (t == nullptr) return;
  RectTransform* line = t->rectTransform();
  line->SetAnchors(counting ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f},
                   counting ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f});
  line->SetPivot(counting ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f});
  line->SetAnchoredPosition(counting ? kCountAt : Vector2{0.0f, 0.0f});
  t->SetFontSize(counting ? kCountSize : kCaptionSize);
  // A caption longer than the disc is wide (a language's longer word) is set smaller.
  while (!counting && t->fontSize() > kSmallestCaption && t->PreferredSize().x > kCaptionWidth) {
    t->SetFontSize(t->fontSize() - 1.0f);
  }
}

void UIBattleController::ShowAmmo() {
  // With one ammunition there is nothing to choose, so the row stays hidden, though its toggle is
  // still made.
  if (RectTransform* root = _btnsRoot.Get()) root->gameObject()->SetActive(PlayerEquipment::SpecialAmmo.size() > 1);
  for (const auto& ammo : PlayerEquipment::SpecialAmmo) {
    UIAmmoToggle* t = _pool.GetFromPool();
    if (t == nullptr) continue;
    t->SetGroup(_toggleGroup.Get());
    const Ref<UIAmmoToggle> ref(t);
    // The handler shares ownership of the ammunition but holds the toggle through a Ref, resolved
    // only when the toggle changes.
    t->Show(ammo, [this, ammo, ref](bool on) { ChangeAmmo(on, ammo, ref.Get()); });
    _toggles.push_back(ref);
  }
}
