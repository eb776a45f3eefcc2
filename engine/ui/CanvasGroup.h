#pragma once

#include "engine/scene/Component.h"

class RectTransform;

// Settings for a whole sub-tree of the interface: an alpha multiplying everything drawn
// below it (nested groups multiply), whether its widgets are interactable, and whether
// its graphics take pointer hits at all (false lets the pointer through to what lies
// behind, as a fading panel should).
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // False when this object or an ancestor has an enabled group that is not interactable.
  static bool AllowsInteraction(const GameObject* object);
  static bool AllowsInteraction(const RectTransform* element);
};
