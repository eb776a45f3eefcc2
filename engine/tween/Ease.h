#pragma once

// Easing curves of tweens: map progress 0..1 to an eased fraction (0 at 0, 1 at 1;
// the back curves overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

// The eased fraction at progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);
