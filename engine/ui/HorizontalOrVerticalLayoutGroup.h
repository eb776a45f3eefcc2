#pragma once

#include "engine/ui/LayoutGroup.h"

// Stacks children in a row or a column with spacing. With control on an axis the group
// sets the children's sizes on it: their preferred size (a LayoutElement's, a text's, or
// the current size), or the full inner size when forced to expand.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  void ArrangeChildren() override;
  Vector2 PreferredSize() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  Vector2 ChildPreferred(RectTransform* child) const;
  bool vertical_;
};
