#pragma once

#include "engine/math/Vector2.h"

// One frame of the pointer (mouse or touch) as the interface sees it: position in screen
// pixels from the top-left corner, whether it is on the screen at all, whether it went
// down, is held, or went up this frame, and wheel notches (positive = away from the user).
// Each pointer (the mouse, each finger: `id`) has its own hover and press, so a finger
// holding a button and another pressing a second one both work.
struct UiPointer {
  int id = 0;
  Vector2 position;
  bool present = false;
  bool pressed = false;
  bool held = false;
  bool released = false;
  float wheel = 0.0f;
};
