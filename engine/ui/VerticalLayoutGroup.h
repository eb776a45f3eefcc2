#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

// A column of children from the top down.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};
