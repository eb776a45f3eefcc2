#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiSystem.h"

// Pointer gestures in screen pixels (top-left origin), one frame of routing each.
namespace uitest {
// The screen the interface lays out for (the platform's too, since frames read it).
inline void SetScreen(int width, int height) {
  Screen::SetSize(width, height);
  UiSystem::SetScreenSize(width, height);
}
inline void Frame(Vector2 screen, bool pressed, bool held, bool released, float wheel = 0.0f) {
  UiPointer p;
  p.position = screen;
  p.present = true;
  p.pressed = pressed;
  p.held = held;
  p.released = released;
  p.wheel = wheel;
  UiSystem::ProcessPointer(p);
}
inline void Click(Vector2 screen) {
  Frame(screen, true, true, false);
  Frame(screen, false, false, true);
}
inline void Drag(Vector2 from, Vector2 to, int steps = 5) {
  Frame(from, true, true, false);
  for (int i = 1; i <= steps; ++i) Frame(from + (to - from) * (static_cast<float>(i) / steps), false, true, false);
  Frame(to, false, false, true);
}
// The screen point of a fraction (0..1 from the lower left) of an element's rectangle.
inline Vector2 ScreenPointOf(RectTransform* rt, Vector2 fraction = {0.5f, 0.5f}) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  const Vector2 world{c[0].x + (c[2].x - c[0].x) * fraction.x, c[0].y + (c[2].y - c[0].y) * fraction.y};
  return UiSystem::CanvasWorldToScreen(world);
}
}  // namespace uitest
