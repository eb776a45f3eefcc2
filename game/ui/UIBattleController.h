#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Pool.h"
#include "game/foundation/Singleton.h"
#include "game/ui/UIAmmoToggle.h"

class GameObject;
class PlayerAmmo;
class RectTransform;
class SpriteTextButton;
class ToggleGroup;

// The battle's ammunition corner: the reload button with the rounds left, the icon of the
// ammunition in use and a spinner turning once per reload under the reloading caption, and,
// when a special ammunition is carried, a row of toggles that load an ammunition. A reload
// that finds no rounds of the ammunition in use switches back to the standard one.
class UIBattleController : public Singleton<UIBattleController> {
 public:
  std::string _reloadingTxt;  // the caption while reloading; computed once when first needed
  Pool<UIAmmoToggle> _pool;
  Ref<UIAmmoToggle> _current;
  Ref<ToggleGroup> _toggleGroup;
  PoolPrefab<UIAmmoToggle> p_toggle;
  Ref<SpriteTextButton> _reloadBtn;
  Ref<GameObject> _reloadBtnRotate;
  Ref<RectTransform> _btnsRoot;  // carries the toggle group
  std::string _currentBulletCountTxt;
  bool _canSubscribe = false;
  std::vector<Ref<UIAmmoToggle>> _toggles;

  static std::string GetAmmoCount(const PlayerAmmo& playerAmmo);
  void Reload();
  void ChangeAmmo(bool b, const std::shared_ptr<PlayerAmmo>& playerAmmo, UIAmmoToggle* t);
  void OnReload();
  void OnNoBullets();
  void OnUpdateBulletCount();
  void ShowAmmo();

 protected:
  void AwakeSingleton() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine StartControls();
  Routine SubscribeWhenBuilt();
  void SetCaption(const std::string& text, bool counting);

  Tween spin_;
  bool subscribed_ = false;
};
