#pragma once

#include "engine/math/Vector2.h"

// What an element is told about the pointer. Positions are canvas world space (screen
// pixels, y up); delta is the movement since the previous frame.
struct PointerEventData {
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  float scrollDelta = 0.0f;  // wheel notches, positive = up
};

// Pointer events a component of an interface element can receive. The component says
// which ones it handles; the event goes to the first component handling it on the
// topmost hit element or its ancestors.
class PointerHandler {
 public:
  enum Event : unsigned {
    kEnter = 1u << 0,
    kExit = 1u << 1,
    kDown = 1u << 2,
    kUp = 1u << 3,
    kClick = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kScroll = 1u << 8,
  };

  virtual ~PointerHandler() = default;
  virtual unsigned HandledPointerEvents() const = 0;
  // False for handlers that follow the pointer from the first pixel (a slider's handle).
  virtual bool UseDragThreshold() const { return true; }
  virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
  virtual void OnPointerExit(const PointerEventData& /*e*/) {}
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}
  virtual void OnScroll(const PointerEventData& /*e*/) {}
};
