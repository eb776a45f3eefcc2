/*
 * Moves content under a viewport in answer to dragging, the wheel and scripted positions. Bounds
 * measures both rectangles in viewport space, Offset turns them into the correction that brings
 * the content back inside, and the handlers and PostUpdate apply it as movementType asks. Their
 * moves end in SetContentPosition, which holds disabled axes still and raises onValueChanged only
 * when the position changes. During a drag PostUpdate samples a velocity, which drives inertia or
 * the edge spring after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {
// Resistance grows with the overshoot, so the result keeps its sign but stays below viewSize: 1000
// past the edge of a view of 550 gives 275.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * sign;
}

// A damped spring step towards target. The caller keeps velocity between frames, so the motion
// carries on smoothly from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // A step that would pass the target lands on it and stops, so the spring does not swing back and
  // forth.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}
}  // namespace

void ScrollRect::OnCreate() {
  // Covers the fallback to the scroll view's own element, which does not pass through SetViewport.
  if (RectTransform* v = viewport()) {
    if (v->gameObject()->GetComponent<RectMask2D>() == nullptr) v->gameObject()->AddComponent<RectMask2D>();
  }
}

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport != nullptr && viewport->gameObject()->GetComponent<RectMask2D>() == nullptr) {
    viewport->gameObject()->AddComponent<RectMask2D>();
  }
}

Vector2 ScrollRect::ViewportLocal(Vector2 world) const {
  const Vector3 l = viewport()->gameObject()->transform()->InverseTransformPoint({world.x, world.y, 0.0f});
  return {l.x, l.y};
}

bool ScrollRect::Bounds(UiRect& contentBounds, UiRect& viewBounds) const {
  RectTransform* c = content_.Get();
  RectTransform* v = viewport();
  if (c == nullptr || v == nullptr) return false;
  viewBounds = v->rect();
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  const Transform* vt = v->gameObject()->transform();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  // All four corners are converted because the content may be scaled or rotated relative to the
  // viewport; the result is the box around them.
  for (const auto& corner : corners) {
    const Vector3 l = vt->InverseTransformPoint(corner);
    minX = std::min(minX, l.x);
    minY = std::min(minY, l.y);
    maxX = std::max(maxX, l.x);
    maxY = std::max(maxY, l.y);
  }
  contentBounds = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  UiRect content;
  UiRect view;
  if (!Bounds(content, view)) return offset;
  // Tries out a move that has not been made yet; a zero delta measures the content where it
  // stands.
  content.x += delta.x;
  content.y += delta.y;
  if (horizontal) {
    if (content.width <= view.width) {
      offset.x = view.x - content.x;  // narrow content sits at the left
    } else if (content.x > view.x) {
      offset.x = view.x - content.x;
    } else if (content.xMax() < view.xMax()) {
      offset.x = view.xMax() - content.xMax();
    }
  }
  if (vertical) {
    if (content.height <= view.height) {
      offset.y = view.yMax() - content.yMax();  // short content sits at the top
    } else if (content.yMax() < view.yMax()) {
      offset.y = view.yMax() - content.yMax();
    } else if (content.y > view.y) {
      offset.y = view.y - content.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Invoke({0.0f, verticalNormalizedPosition()});
}

float ScrollRect::verticalNormalizedPosition() const {
  UiRect content;
  UiRect view;
  if (!Bounds(content, view) || content.height <= view.height) return 1.0f;
  // With the view's bottom at -200, the content's at -500 and heights 400 and 1000, this gives 300
  // / 600 = 0.5. Content that fits counts as being at the top.
  return Mathf::Clamp01((view.y - content.y) / (content.height - view.height));
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  UiRect content;
  UiRect view;
  RectTransform* c = content_.Get();
  if (c == nullptr || !Bounds(content, view)) return;
  const float hidden = content.height - view.height;
  if (hidden <= 0.0f) return;
  const float targetY = view.y - Mathf::Clamp01(value) * hidden;  // content's bottom in view space
  const Vector2 p = c->anchoredPosition();
  // Content moves in its parent's units; the view is usually that parent.
  SetContentPosition({p.x, p.y + (targetY - content.y)});
  velocity_ = {};
}

void ScrollRect::OnPointerDown(const PointerEventData& /*e*/) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  dragging_ = true;
  velocity_ = {};
  // Both start points are kept so that OnDrag works from the total movement; edge corrections then
  // do not build up from one event to the next.
  pointerStart_ = ViewportLocal(e.position);
  contentStart_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* c = content_.Get();
  if (!dragging_ || c == nullptr) return;
  const Vector2 pointer = ViewportLocal(e.position);
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  const Vector2 current = c->anchoredPosition();
  const Vector2 offset = Offset(position - current);
  position += offset;
  // The position now sits at the edge; elastic movement gives back part of the overshoot. Dragging
  // 100 past the edge of a view 550 high shows a gap of about 50.
  if (movementType == MovementType::Elastic) {
    const UiRect view = viewport()->rect();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  velocity_ = {};
  Vector2 position = c->anchoredPosition();
  // The vertical axis takes the wheel when both are enabled. Wheel up lowers the content, which
  // brings its top into view.
  if (vertical) {
    position.y -= e.scrollDelta * scrollSensitivity;
  } else if (horizontal) {
    position.x += e.scrollDelta * scrollSensitivity;
  }
  // Elastic content is held at the edge here too, so the wheel does not stretch it.
  if (movementType != MovementType::Unrestricted) position += Offset(position - c->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Without this, the first dragged frame after enabling would derive a velocity from an outdated
  // position.
  hasPrevious_ = false;
}

void ScrollRect::PostUpdate() {
  RectTransform* c = content_.Get();
  if (c == nullptr) return;
  const float dt = Time::unscaledDeltaTime;
  // Also guards the division by dt below.
  if (dt <= 0.0f) return;
  const Vector2 position = c->anchoredPosition();
  if (!dragging_) {
    const Vector2 offset = Offset({});
    Vector2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? next.x : next.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      const float o = axis == 0 ? offset.x : offset.y;
      // Outside the edge the spring replaces inertia but takes over its velocity, so a fast throw
      // runs on a little before it returns.
      if (movementType == MovementType::Elastic && o != 0.0f) {
        p = SmoothDamp(p, p + o, v, elasticity, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: two steps of half a
        // second keep as much as one of a full second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        p += v * dt;
      } else {
        v = 0.0f;
      }
    }
    // Trims the step so that clamped content stops at the edge.
    if (movementType == MovementType::Clamped) next += Offset(next - position);
    if (next != position) SetContentPosition(next);
  } else if (inertia && hasPrevious_) {
    const Vector2 fresh = (position - previousPosition_) / dt;
    // Blends in a share of the newest speed, about a sixth at 60 frames per second, so one uneven
    // frame does not decide the throw. The cap takes effect on frames longer than 0.1 seconds.
    velocity_ = Vector2::Lerp(velocity_, fresh, std::min(dt * 10.0f, 1.0f));
  }
  // Read again, because SetContentPosition may have moved the content above.
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}
