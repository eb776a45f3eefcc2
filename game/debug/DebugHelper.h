#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class DebugButton;
class RectTransform;

// The developer's panel: a toggle button that opens a container of generated buttons
// (items, coins, rounds, saves, the player's death, the test scene, advertisements) and
// a few key shortcuts. When created it deactivates its parent object, so in the product
// the panel, its toggle and its keys stay inactive; --debug (Activated) keeps it on.
class DebugHelper : public Component {
 public:
  // Makes one button inside the container; the panel's copy of the button template.
  DebugButton* (*ButtonTemplate)(RectTransform* parent) = nullptr;
  Ref<::Button> ShowBtn;
  Ref<RectTransform> Root;
  bool _show = false;

  // Set by --debug before the first scene: every debug panel stays active.
  static inline bool Activated = false;
  // The step of the keypad's time-scale keys; the scale never goes below 0.
  static constexpr float kTimeScaleStep = 0.1f;

  void Show();
  DebugButton* CreateButton(std::function<void()> action, const std::string& name);
  void DestroyChildrens();
  // A common level-1 item of any kind but None and the standard rounds, into the inventory.
  static void AddItemFromChest();
  // One copy of the equipped weapon out of the inventory.
  static void RemoveBtn();
  static void ClearInventory();
  // The game's time scale changed by the step, kept at 0 or above.
  static void ChangeTimeScale(float step);

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  void CreateButtons();
  void OpenTestScene();
};
