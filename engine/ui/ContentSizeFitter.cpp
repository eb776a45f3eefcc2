/*
 * Sizes an element from its content: Fit takes the preferred size of an enabled layout group on
 * the same object, or else of its graphic, and writes the constrained axes to the RectTransform.
 * Switching the component on or off only marks the layout dirty.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void ContentSizeFitter::OnEnable() { UiSystem::MarkLayoutDirty(); }
void ContentSizeFitter::OnDisable() { UiSystem::MarkLayoutDirty(); }

void ContentSizeFitter::Fit() {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (rt == nullptr) return;
  Vector2 preferred;
  // A disabled group falls through to the graphic; with neither, the element keeps its size.
  if (auto* group = gameObject()->GetComponent<LayoutGroup>(); group != nullptr && group->enabled()) {
    preferred = group->PreferredSize();
  } else if (auto* graphic = gameObject()->GetComponent<Graphic>(); graphic != nullptr) {
    preferred = graphic->PreferredSize();
  } else {
    return;
  }
  if (horizontalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}
