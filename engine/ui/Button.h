#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// A pressable area: a press and release over it, while interactable, calls onClick.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Clicks the button as the pointer would (nothing while not interactable).
  void Press();

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kClick; }
  void OnPointerClick(const PointerEventData& e) override;
};
