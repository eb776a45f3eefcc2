#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Camera;
class IItem;
class UIMenu;

// The main menu scene's manager: reads the save (unless this is the very first start, which
// goes straight into battle), shows the banner while the menu is open and an interstitial on
// about half the openings, puts the equipped weapon in the figure's hand, rebuilds the
// inventory screen and offers to resume an unfinished run.
class MenuManager : public Component {
 public:
  Ref<UIMenu> uI;
  Ref<Camera> camera;  // the main camera; narrow screens (below 1.4 wide) get a lens of 3
  // A first start goes on into the battle; off for a menu opened by name (--scene Menu),
  // which still sets the fresh install up.
  bool firstStartJump = true;

  // Weapons only: the figure in the menu takes the equipped weapon.
  void UseItem(IItem* item);

  // Escape (and the phone's back button) closes the menu's top panel with its own button: the
  // advertisement's close, the dialog's "No", the item's details, the settings. The resume
  // prompt waits for its answer. BackHasTarget is false when nothing is open: back then leaves
  // the game.
  static bool BackHasTarget();
  static void Back();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The camera's lens for the screen's aspect (wider for 4:3), again whenever the landscape
  // aspect changes.
  void FitLens();
  float lensAspect_ = 0.0f;
  float sceneLens_ = 0.0f;
  bool firstStart_ = false;  // the first-start test's answer, asked once
};
