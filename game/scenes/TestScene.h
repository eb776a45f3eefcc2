#pragma once

// "TestScene", development content opened from the debug menu: the battle ground at
// stage 1 for trying weapons, items and perks, marked as the test scene in a corner.
class TestScene {
 public:
  static void Build();
};
