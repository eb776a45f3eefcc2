/*
 * Animates a fill bar from one written value. Each paced Update compares value with currentValue_,
 * shown by the front fill, and oldValue_, shown by the rear layer: the one that must jump is set
 * there, and the other is left to a routine. The two fill routines read value afresh each frame,
 * so a later change redirects them, and clear their handles at the end, which lets Update start
 * them again.
 */
#include "game/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

float ProgressBar::SmoothDamp(float x, float target, float& velocity, float smoothTime, float deltaTime) {
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float k = omega * deltaTime;
  const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  const float c = x - target;
  const float q = (velocity + omega * c) * deltaTime;
  velocity = (velocity - omega * q) * e;
  float next = target + (c + q) * e;
  // Never past the target.
  if ((target - x > 0.0f) == (next > target)) {
    next = target;
    velocity = 0.0f;
  }
  return next;
}

bool ProgressBar::Approximately(float a, float b) {
  // Two zeros differ by 0, and 0 < 0 is false, so this floor is what makes them equal; without it
  // a fade of the rear layer to 0 would not end.
  const float tiny = 8.0f * std::numeric_limits<float>::denorm_min();
  return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), tiny);
}

void ProgressBar::OnCreate() {
  if (Image* hidden = hiddenBar.Get()) {
    RectTransform* rt = hidden->rectTransform();
    rt->SetOffsetMin({0.0f, 0.0f});
    rt->SetOffsetMax({0.0f, 0.0f});
    value = 1.0f;
    // Measured after the offsets are zeroed, so it is the full stretched width.
    sizeX_ = rt->width();
  }
  value = 1.0f;
  if (initFilling == InitialFilling::Full) {
    oldValue_ = currentValue_ = 1.0f;
  } else {
    value = oldValue_ = currentValue_ = 0.0f;
  }
}

void ProgressBar::OnStart() {
  if (Image* g = glow.Get()) g->SetColor(g->color().WithAlpha(0.0f));
  if (Image* hidden = hiddenBar.Get()) {
    UpdateView(hidden, oldValue_);
    hidden->SetEnabled(twoLayerFill);
  }
  if (Image* g = glow.Get()) g->gameObject()->SetActive(false);
  UpdateView(bar.Get(), currentValue_);
}

void ProgressBar::UpdateView(Image* layer, float v) const {
  if (layer == nullptr) return;
  // With sizeX_ 200 and v 0.25, w is -150: the fill is 50 wide, and moving its centre 75 to the
  // left keeps the left edge in place.
  const float w = sizeX_ * v - sizeX_;
  RectTransform* rt = layer->rectTransform();
  rt->SetSizeDelta({w, 0.0f});
  rt->SetAnchoredPosition({w / 2.0f, 0.0f});
}

void ProgressBar::Update() {
  if (!updaeTimer_.ItsTime()) return;
  value = std::clamp(value, 0.0f, 1.0f);
  // Both tests come before the lines below bring oldValue_ and currentValue_ to value, so one
  // change flashes once.
  if (glowFill && value > oldValue_) Glow(colorGlowFill);
  if (glowDecline && currentValue_ > value) Glow(colorGlowDecline);

  if (value > currentValue_) {
    if (!smoothFilling_) {
      smoothFilling_ = StartRoutine(SmoothFilling());
      if (twoLayerFill) {
        oldValue_ = value;
      } else {
        StopRoutineHandle(smoothDecline_);
      }
    }
  } else {
    currentValue_ = value;
  }

  if (value < oldValue_) {
    if (!smoothDecline_) {
      smoothDecline_ = StartRoutine(SmoothDecline());
      if (twoLayerFill) StopRoutineHandle(smoothFilling_);
    }
  } else {
    oldValue_ = value;
  }
  // SmoothFilling only changes currentValue_; the front fill is drawn here, at the paced rate.
  UpdateView(bar.Get(), currentValue_);
}

void ProgressBar::StopRoutineHandle(RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
  handle = RoutineHandle{};
}

Routine ProgressBar::SmoothFilling() {
  float velocity = 0.0f;
  if (twoLayerFill) {
    oldValue_ = value;
    UpdateView(hiddenBar.Get(), value);
  }
  while (!Approximately(currentValue_, value)) {
    co_await NextFrame();
    currentValue_ = SmoothDamp(currentValue_, value, velocity, speedFilling, Time::deltaTime);
    if (twoLayerFill) UpdateView(hiddenBar.Get(), oldValue_);
  }
  currentValue_ = value;
  smoothFilling_ = RoutineHandle{};
}

Routine ProgressBar::SmoothDecline() {
  float velocity = 0.0f;
  if (Image* hidden = hiddenBar.Get()) hidden->SetEnabled(true);
  while (!Approximately(oldValue_, value)) {
    co_await NextFrame();
    oldValue_ = SmoothDamp(oldValue_, value, velocity, speedDecline, Time::deltaTime);
    UpdateView(hiddenBar.Get(), oldValue_);
  }
  oldValue_ = value;
  smoothDecline_ = RoutineHandle{};
  UpdateView(hiddenBar.Get(), value);
}

void ProgressBar::Glow(Color color) {
  Image* g = glow.Get();
  if (g == nullptr) return;
  // Set before the routine starts, because the routine reads its starting colour and opacity from
  // the image.
  g->SetColor(color);
  StopRoutineHandle(glowStart_);
  glowStart_ = StartRoutine(GlowRoutine());
}

Routine ProgressBar::GlowRoutine() {
  float velocity = 0.0f;
  float s = duration;
  Image* g = glow.Get();
  if (g == nullptr) {
    glowStart_ = RoutineHandle{};
    co_return;
  }
  g->gameObject()->SetActive(true);
  Color c = g->color();
  while (!Approximately(c.a, 1.0f)) {
    c.a = SmoothDamp(c.a, 1.0f, velocity, s, Time::deltaTime);
    if (Image* live = glow.Get()) live->SetColor(c);
    // Shortening the smoothing time each frame speeds up the end of the rise. From 0.5 it reaches
    // about 0 after 50 frames, where SmoothDamp's lower limit of 0.0001 keeps its division valid.
    s -= 0.01f;
    co_await NextFrame();
  }
  velocity = 0.0f;
  s = duration;
  while (c.a > 0.01f) {
    c.a = SmoothDamp(c.a, 0.0f, velocity, s, Time::deltaTime);
    if (Image* live = glow.Get()) live->SetColor(c);
    co_await NextFrame();
  }
  if (Image* live = glow.Get()) live->gameObject()->SetActive(false);
  glowStart_ = RoutineHandle{};
}
