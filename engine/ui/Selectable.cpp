/*
 * Derives one state from the interactable, hover and press flags and the surrounding canvas
 * groups, and fades the target graphic's tint to that state's colour. Event handlers change a flag
 * and call RefreshTint, which sets where a fade starts and ends; Update then moves the fade on and
 * writes the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) pressed_ = false;
  RefreshTint(false);
}

const RectTransform* Selectable::element() const {
  if (const RectTransform* rt = element_.Get()) return rt;
  element_ = gameObject()->GetComponent<RectTransform>();
  return element_.Get();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(element());
}

Graphic* Selectable::targetGraphic() {
  // The lookup runs once. Passing null to SetTargetGraphic also counts as searched, so the slider
  // or button then stays without a target.
  if (!targetSearched_ && !target_) {
    targetSearched_ = true;
    target_ = gameObject()->GetComponent<Graphic>();
  }
  return target_.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_ = graphic;
  targetSearched_ = true;
  RefreshTint(true);
}

Selectable::State Selectable::currentState() const {
  // The order is the priority: disabled beats pressed, pressed beats hovered. Unlike
  // IsInteractable, this ignores whether the component is enabled.
  if (!interactable_ || !CanvasGroup::AllowsInteraction(element())) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::StateColor(State s) const {
  switch (s) {
    case State::Normal:
      return colors.normal;
    case State::Highlighted:
      return colors.highlighted;
    case State::Pressed:
      return colors.pressed;
    case State::Disabled:
      return colors.disabled;
  }
  return colors.normal;
}

void Selectable::RefreshTint(bool instant) {
  const Color target = StateColor(currentState());
  Graphic* g = targetGraphic();
  if (instant || colors.fadeDuration <= 0.0f) {
    fromTint_ = toTint_ = target;
    fadeElapsed_ = colors.fadeDuration;
    if (g != nullptr) g->SetTint(target);
    return;
  }
  // Update calls this each frame; without the return, fadeElapsed_ would restart at zero every
  // time and no fade would finish.
  if (target == toTint_) return;
  // Starting from the tint on screen keeps an interrupted fade from jumping.
  fromTint_ = g != nullptr ? g->tint() : toTint_;
  toTint_ = target;
  fadeElapsed_ = 0.0f;
}

void Selectable::Update() {
  Graphic* g = targetGraphic();
  if (g == nullptr) return;
  RefreshTint(false);  // a group around it may have changed
  if (fadeElapsed_ < colors.fadeDuration) {
    fadeElapsed_ += Time::unscaledDeltaTime;
    const float t = colors.fadeDuration > 0.0f ? fadeElapsed_ / colors.fadeDuration : 1.0f;
    g->SetTint(Color::Lerp(fromTint_, toTint_, t > 1.0f ? 1.0f : t));
  } else if (g->tint() != toTint_) {
    // With the fade over, a tint set from elsewhere is put back.
    g->SetTint(toTint_);
  }
}

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
  hovered_ = false;
  pressed_ = false;
  RefreshTint(true);
}

void Selectable::OnPointerEnter(const PointerEventData& /*e*/) {
  hovered_ = true;
  RefreshTint(false);
}

void Selectable::OnPointerExit(const PointerEventData& /*e*/) {
  hovered_ = false;
  RefreshTint(false);
}

void Selectable::OnPointerDown(const PointerEventData& /*e*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint(false);
}

void Selectable::OnPointerUp(const PointerEventData& /*e*/) {
  // No interactable check here, so a press cannot stick when a group is disabled before the
  // release.
  pressed_ = false;
  RefreshTint(false);
}
