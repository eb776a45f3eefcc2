/*
 * Lays children out in equal cells, filling each row before the next. GridShape turns a child
 * count into columns and rows, and both PreferredSize and ArrangeChildren build on it, so the
 * measured size and the placement agree. In flexible mode the shape depends on the rectangle's
 * current width, so that width must be settled first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

void GridLayoutGroup::GridShape(int childCount, int& columns, int& rows) const {
  const int count = std::max(childCount, 0);
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(constraintCount, 1);
    // Rounds up so that a part-filled row counts: 7 children in 3 columns need 3 rows.
    rows = (count + columns - 1) / columns;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(constraintCount, 1);
    columns = (count + rows - 1) / rows;
  } else {
    const float inner = rectTransform()->rect().width - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // The last cell needs no spacing after it, so one spacing is added to the width: 430 wide with
    // cells of 100 and spacing 10 gives 440 / 110 = 4 columns. The 0.001 keeps a rounding error
    // from dropping a column that just fits.
    columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step))) : 1;
    rows = (count + columns - 1) / columns;
  }
}

Vector2 GridLayoutGroup::PreferredSize() {
  int columns = 0;
  int rows = 0;
  GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
  const float w = padding.left + padding.right + columns * cellSize.x + std::max(columns - 1, 0) * spacing.x;
  const float h = padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  return {w, h};
}

void GridLayoutGroup::ArrangeChildren() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  int columns = 0;
  int rows = 0;
  GridShape(static_cast<int>(children.size()), columns, rows);
  // With fewer children than columns, only the occupied columns are aligned as a block.
  const int usedColumns = std::min(columns, static_cast<int>(children.size()));
  const UiRect r = rectTransform()->rect();
  const float blockW = usedColumns * cellSize.x + std::max(usedColumns - 1, 0) * spacing.x;
  const float blockH = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  // Offsets of the block's upper-left corner from the rectangle's upper-left corner.
  const float startX = padding.left + (innerW - blockW) * AnchorX(childAlignment);
  const float startY = padding.top + (innerH - blockH) * (1.0f - AnchorY(childAlignment));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int col = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    RectTransform* child = children[i];
    const Vector2 pivot = child->pivot();
    const float x = startX + col * (cellSize.x + spacing.x);
    const float y = startY + row * (cellSize.y + spacing.y);
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child->SetSizeDelta(cellSize);
    // Offsets run down from the upper-left anchor while y points up, hence the minus; the pivot
    // terms move from the cell's corner to the child's pivot.
    child->SetAnchoredPosition({x + pivot.x * cellSize.x, -y - (1.0f - pivot.y) * cellSize.y});
  }
}
