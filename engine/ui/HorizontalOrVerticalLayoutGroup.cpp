/*
 * Stacks children along one axis and aligns them on the other, with vertical_ choosing which is
 * which. ChildPreferred supplies each child's wanted size to both PreferredSize, which sums them
 * along the stack and takes the largest across it, and ArrangeChildren. The latter first settles
 * all sizes, then shares out leftover room, and only then places children, because the starting
 * point depends on the total.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

Vector2 HorizontalOrVerticalLayoutGroup::ChildPreferred(RectTransform* child) const {
  const UiRect r = child->rect();
  Vector2 size{r.width, r.height};
  if (auto* g = child->gameObject()->GetComponent<Graphic>(); g != nullptr && g->enabled()) {
    // Only content with a real preference (texts, sprites) changes the size.
    const Vector2 p = g->PreferredSize();
    if (childControlWidth) size.x = p.x;
    if (childControlHeight) size.y = p.y;
  }
  // A LayoutElement has the last word over the graphic, axis by axis; a negative value leaves that
  // axis as it was.
  if (auto* le = child->gameObject()->GetComponent<LayoutElement>(); le != nullptr && le->enabled()) {
    if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
  }
  return size;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  const auto children = LayoutChildren();
  float along = 0.0f;
  float across = 0.0f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vector2 p = ChildPreferred(children[i]);
    along += vertical_ ? p.y : p.x;
    across = std::max(across, vertical_ ? p.x : p.y);
    if (i > 0) along += spacing;
  }
  if (vertical_) return {across + padding.left + padding.right, along + padding.top + padding.bottom};
  return {along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const UiRect r = rectTransform()->rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  std::vector<Vector2> sizes;
  sizes.reserve(children.size());
  float total = 0.0f;
  for (RectTransform* child : children) {
    Vector2 s = ChildPreferred(child);
    const UiRect cr = child->rect();
    // Without control the child keeps its current size, even if a LayoutElement asks for another.
    if (!childControlWidth) s.x = cr.width;
    if (!childControlHeight) s.y = cr.height;
    if (vertical_ && childControlWidth && childForceExpandWidth) s.x = innerW;
    if (!vertical_ && childControlHeight && childForceExpandHeight) s.y = innerH;
    sizes.push_back(s);
    total += vertical_ ? s.y : s.x;
  }
  // The unsigned subtraction cannot wrap, since an empty list has already returned.
  total += spacing * static_cast<float>(children.size() - 1);
  // Spread the leftover room when children are forced to expand along the stacking axis.
  const bool expandAlong =
      vertical_ ? (childControlHeight && childForceExpandHeight) : (childControlWidth && childForceExpandWidth);
  const float room = (vertical_ ? innerH : innerW) - total;
  if (expandAlong && room > 0.0f) {
    // Every child gets an equal share on top of its own size: sizes 50 and 100 in 250 with no
    // spacing leave 100, giving 100 and 150.
    const float extra = room / static_cast<float>(children.size());
    for (auto& s : sizes) (vertical_ ? s.y : s.x) += extra;
    total += room;
  }
  // When the children are larger than the inner size the difference is negative, so they overflow
  // on the sides the alignment decides.
  float cursor = vertical_ ? padding.top + (innerH - total) * (1.0f - AnchorY(childAlignment))
                           : padding.left + (innerW - total) * AnchorX(childAlignment);
  if (expandAlong && room > 0.0f) cursor = vertical_ ? padding.top : padding.left;
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const Vector2 s = sizes[i];
    float left = 0.0f;
    float top = 0.0f;
    if (vertical_) {
      top = cursor;
      left = padding.left + (innerW - s.x) * AnchorX(childAlignment);
      cursor += s.y + spacing;
    } else {
      left = cursor;
      top = padding.top + (innerH - s.y) * (1.0f - AnchorY(childAlignment));
      cursor += s.x + spacing;
    }
    const Vector2 pivot = child->pivot();
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child->SetSizeDelta(s);
    // Turns a top-left offset into a pivot position with y up: a 200x50 child at left 10, top 20
    // with a centred pivot lands at (110, -45).
    child->SetAnchoredPosition({left + pivot.x * s.x, -top - (1.0f - pivot.y) * s.y});
  }
}
