#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/battle/BattleHud.h"
#include "game/foundation/UIEvents.h"

class Button;
class RectTransform;
class Text;

// The battle's heads-up display. (Stand-in until the battle interface is built: plain labels
// for the gold, the stage, the enemies left and the wall, a NEXT button once a stage is
// complete, a line for the revive offer with its close button AwakeClose, a line for the
// result; the next-stage reload is the real one. Under automatic shooting a level-up takes a
// random perk a frame later and the next stage starts.)
class UI : public BattleHud {
 public:
  Ref<Text> gold;
  Ref<Text> stage;
  Ref<Text> enemies;
  Ref<Text> wall;
  Ref<Text> notice;
  Ref<Button> NEXT;
  Ref<Button> AwakeClose;  // declines the revive: the result follows
  float barValue = 1.0f;   // the wall bar's fraction, clamped to 0..1

  void INLocationInit() override;
  void UIDisplayed() override;
  void DefBarSetHP(float fraction) override;
  void NextLvlBtn() override;

  // The reload for the next stage; runs on the persistent DontDestroy object.
  static Routine LoadNext();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStageComplete();
  // After the wall took the hit (it listens first).
  void OnAttackWall(int damage);
  void OnShowEventPanel(UIEvents panel);
  void OnHideEventPanel(UIEvents panel);
  // The perk choice under automatic shooting: a random perk, then the panel closes.
  Routine AutoPerk();
  void ShowAwakeClose(bool shown);
  void Next(bool shown);
};
