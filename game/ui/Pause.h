#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class PerkRow;
class RectTransform;

// The battle's pause panel: the game's time stands still while it is shown; leaving the run
// from it brings the wall down and kills the player without a revive offer, so the run goes
// to its result. The card lists the perks taken in this run.
class Pause : public Component {
 public:
  Ref<Button> LeaveBtn;
  Ref<Button> ResumeBtn;
  Ref<RectTransform> Card;  // enters with a short scale-up
  Ref<PerkRow> Perks;       // the perks taken in this run; a tap shows one's hint

  bool Shown() const;
  // Bound to the HUD's pause button: toggles the panel; on about half the openings the battle
  // shows an interstitial advertisement.
  void Show();
  // Opens the panel with no advertisement (the window lost focus, Escape).
  void Open();
  void Hide();
  void Leave();

 private:
  void BuildPerks(RectTransform& card);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};
