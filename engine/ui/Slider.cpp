/*
 * Keeps a value within a range and shows it through the anchors of the fill and the handle.
 * Pointer input runs the other way: world position, local position in an area, fraction, value.
 * Every change of the value ends in Set, which clamps, lays out and then notifies. Direction and
 * wholeNumbers are plain fields, so changing them takes effect only at the next layout or Set.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

float Slider::Clamp(float v) const {
  // NaN never equals the stored value, so letting it through would defeat the unchanged check in
  // Set.
  if (std::isnan(v)) v = minValue_;
  // fmin and fmax let the range run backwards, as in 10 to 0.
  v = Mathf::Clamp(v, std::fmin(minValue_, maxValue_), std::fmax(minValue_, maxValue_));
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  // A value of 5 under a new range of 0 to 3 becomes 3 and notifies; one that still fits stays
  // silent.
  Set(value_, true);
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) {
    // The value is the same, but its fraction may have moved with the range.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (RectTransform* fill = fill_.Get()) {
    // At t = 0.3, LeftToRight spans 0 to 0.3, while RightToLeft spans 0.7 to 1.
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    if (horizontal) {
      (reversed ? min.x : max.x) = reversed ? 1.0f - t : t;
    } else {
      (reversed ? min.y : max.y) = reversed ? 1.0f - t : t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handle_.Get()) {
    const float at = reversed ? 1.0f - t : t;
    if (horizontal) {
      handle->SetAnchors({at, 0.0f}, {at, 1.0f});
    } else {
      handle->SetAnchors({0.0f, at}, {1.0f, at});
    }
  }
}

void Slider::UpdateFromPointer(Vector2 world) {
  // The range the pointer maps onto: the handle's area, else the fill's area, else the slider.
  RectTransform* area = nullptr;
  // The parent is used because the handle itself moves with the value.
  if (RectTransform* h = handle_.Get()) area = h->parentRect();
  if (area == nullptr) {
    if (RectTransform* f = fill_.Get()) area = f->parentRect();
  }
  if (area == nullptr) area = gameObject()->GetComponent<RectTransform>();
  if (area == nullptr) return;
  const Vector3 local = area->gameObject()->transform()->InverseTransformPoint({world.x, world.y, 0.0f});
  const UiRect r = area->rect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float t = horizontal ? (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f)
                       : (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f);
  // A drag past either end holds the value at that end.
  t = Mathf::Clamp01(t);
  if (reversed) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) UpdateFromPointer(e.position);
}
