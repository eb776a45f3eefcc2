#pragma once

#include "engine/scene/Component.h"

// The operations the battle asks of its heads-up display. The display sits above the battle
// and derives from this; the scene wires it into the manager's `uI`. The defaults do nothing.
class BattleHud : public Component {
 public:
  // The manager was created.
  virtual void INLocationInit() {}
  // Refreshes the gold, the enemies left, the wall and the stage labels.
  virtual void UIDisplayed() {}
  // Resets the wall bar to the fraction (values above 1 read as full).
  virtual void DefBarSetHP(float fraction) { (void)fraction; }
  // Starts the next stage: the battle scene is reloaded.
  virtual void NextLvlBtn() {}
};
