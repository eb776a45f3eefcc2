/*
 * Supplies layout groups with their child list and marks the layout dirty when a group is switched
 * on or off.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void LayoutGroup::OnEnable() { UiSystem::MarkLayoutDirty(); }
void LayoutGroup::OnDisable() { UiSystem::MarkLayoutDirty(); }

RectTransform* LayoutGroup::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> result;
  for (const auto& child : gameObject()->children()) {
    // Tests the child's own active flag, so children can still be collected while an ancestor is
    // inactive.
    if (child->IsDestroyed() || !child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    // A disabled LayoutElement cannot take its child out of the layout.
    if (const auto* le = child->GetComponent<LayoutElement>(); le != nullptr && le->enabled() && le->ignoreLayout) {
      continue;
    }
    result.push_back(rt);
  }
  return result;
}
