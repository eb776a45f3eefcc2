#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class RectTransform;

// A value between minValue and maxValue (0..1 by default) picked by pressing or dragging
// along the slider. The fill rectangle grows from the start to the value; the handle sits
// at the value. Both are laid out inside their parent rectangles (the fill and handle
// areas), which also give the range the pointer maps onto.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  unsigned HandledPointerEvents() const override {
    return Selectable::HandledPointerEvents() | kBeginDrag | kDrag | kEndDrag;
  }
  bool UseDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(Vector2 world);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};
