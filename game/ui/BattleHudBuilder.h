#pragma once

class HoldvaneGameManager;
class UI;

// Builds the battle's interface: the HUD with its top bar, wall bar, controls, ammunition
// corner, hints and banner, and the pause panel; wires the HUD into the manager.
class BattleHudBuilder {
 public:
  static UI* Build(HoldvaneGameManager& manager);
};
