#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

// A row of children from the left.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {
    childForceExpandWidth = false;
    childForceExpandHeight = true;
  }
};
