#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  for (const GameObject* o = object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g != nullptr && g->enabled() && !g->interactable) {
        return false;
      }
    }
  }
  return true;
}
