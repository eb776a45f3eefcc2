#pragma once

// The "SoundBoard" scene: a button for each of the game's sounds (played the way the game
// plays it, through the pooled emitters and the mixer), a master volume slider that uses
// the stored-volume rule, and a line saying what played last.
class SoundBoardScene {
 public:
  static constexpr const char* kName = "SoundBoard";
  static void Build();
};
