#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

class Graphic;
class RectTransform;

// Tints of a selectable's target graphic per state; the tint fades over fadeDuration
// seconds of real time (the interface keeps reacting while the game is paused).
struct ColorBlock {
  Color normal{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlighted{0.92f, 0.95f, 1.0f, 1.0f};
  Color pressed{0.72f, 0.74f, 0.78f, 1.0f};
  Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
  float fadeDuration = 0.1f;
};

// Base of the widgets the pointer operates: interactable flag, hover and press state and
// the tint they give the target graphic (by default the graphic on the same object).
// A widget that is not interactable still takes the pointer's hits (nothing behind it
// reacts) but does nothing with them.
class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  Graphic* targetGraphic();
  void SetTargetGraphic(Graphic* graphic);
  ColorBlock colors;

  State currentState() const;
  bool isPointerInside() const { return hovered_; }
  bool isPointerDown() const { return pressed_; }

  unsigned HandledPointerEvents() const override { return kEnter | kExit | kDown | kUp; }
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Color StateColor(State s) const;
  void RefreshTint(bool instant);

  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  const RectTransform* element() const;

  Ref<Graphic> target_;
  mutable Ref<RectTransform> element_;
  bool targetSearched_ = false;
  Color fromTint_ = Color::White();
  Color toTint_ = Color::White();
  float fadeElapsed_ = 0.0f;
};
