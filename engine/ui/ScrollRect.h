#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

class RectTransform;

// A scroll view: content larger than the viewport moves under it by dragging (with
// inertia and an elastic edge) and by the wheel; the viewport clips the content (a
// RectMask2D is added to it when it has none). Works in real time, so it scrolls while
// the game is paused.
class ScrollRect : public Component, public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  UiEvent<Vector2> onValueChanged;  // the normalized position after a change

  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back inside
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 80.0f;  // reference pixels per wheel notch

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The clipping area; the scroll view's own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 1 shows the top of the content, 0 its bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);

  unsigned HandledPointerEvents() const override { return kDown | kBeginDrag | kDrag | kEndDrag | kScroll; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void PostUpdate() override;

 private:
  // The content's and the viewport's extents in the viewport's local space.
  bool Bounds(UiRect& contentBounds, UiRect& viewBounds) const;
  // How far the content must move (in the content's anchored units) to sit inside the view.
  Vector2 Offset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  Vector2 ViewportLocal(Vector2 world) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
};
