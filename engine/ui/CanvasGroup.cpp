/*
 * Walks from an element up its parent rectangles and refuses interaction at the first enabled
 * group that is not interactable; a null object, or one without a rectangle, is allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  const RectTransform* rt = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
  return AllowsInteraction(rt);
}

bool CanvasGroup::AllowsInteraction(const RectTransform* element) {
  for (const RectTransform* rt = element; rt != nullptr; rt = rt->parentRect()) {
    const CanvasGroup* g = rt->node().group;
    if (g != nullptr && g->enabled() && !g->interactable) return false;
  }
  return true;
}
