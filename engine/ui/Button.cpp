/*
 * Pointer clicks and direct calls share one interactability check before onClick runs.
 */
#include "engine/ui/Button.h"

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) { Press(); }
