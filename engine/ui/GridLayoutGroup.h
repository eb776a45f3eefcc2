#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// Places children in a grid of equal cells, row by row from the upper left. The number of
// columns is fixed or, when flexible, as many as fit the width.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void ArrangeChildren() override;
  Vector2 PreferredSize() override;
  // Columns and rows for a number of children at the current width.
  void GridShape(int childCount, int& columns, int& rows) const;
};
