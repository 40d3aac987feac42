/*
 * Places children in a grid of equal cells, row by row. Columns turns the constraint and width
 * into a column count; Preferred derives the block size from it and Arrange aligns that block
 * inside the padding. Both pass the same frame width to Columns, which keeps measured and placed
 * grids alike.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace vornith::engine::ui {

namespace {

int CountLayoutChildren(const RectTransform& self) {
    int count = 0;
    for (const GameObject* child : self.gameObject().children()) count += IsLayoutChild(*child) ? 1 : 0;
    return count;
}

// Rounds up for positive operands: 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

int GridLayoutGroup::Columns(int count, float width) const {
    if (count <= 0) return 0;
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: columns = fixed; break;
        case Constraint::FixedRowCount: columns = CeilDiv(count, fixed); break;
        case Constraint::Flexible: {
            const float inner = width - padding.left - padding.right;
            const float step = cellSize.x + spacing.x;
            // The last column has no gap after it, hence the added spacing: an inner width of 320
            // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding
            // from losing an exactly fitting column.
            columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)) : count;
            break;
        }
    }
    // At least 1 keeps the later divisions valid; at most count keeps empty columns out of the
    // aligned block.
    return std::clamp(columns, 1, count);
}

void GridLayoutGroup::Arrange(RectTransform& self, const RectFrame& frame) {
    const int count = CountLayoutChildren(self);
    if (count == 0) return;
    const Vector2 block = Preferred(self, frame);
    const float innerW = frame.local.width - padding.left - padding.right;
    const float innerH = frame.local.height - padding.top - padding.bottom;
    // The block contains the padding, which is taken off to compare cells alone. Inner width 380
    // and cells taking 320 leave 60, so an AlignX of 0.5 shifts by 30.
    const float startX = padding.left + (innerW - (block.x - padding.left - padding.right)) * AlignX();
    const float startY = padding.top + (innerH - (block.y - padding.top - padding.bottom)) * AlignY();
    const int columns = Columns(count, frame.local.width);

    int index = 0;
    const auto& children = self.gameObject().children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!IsLayoutChild(*children[i])) continue;
        const int column = index % columns, row = index / columns;
        PlaceChild(*RectTransform::Of(*children[i]), startX + static_cast<float>(column) * (cellSize.x + spacing.x),
                   startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
        ++index;
    }
}

Vector2 GridLayoutGroup::Preferred(const RectTransform& self, const RectFrame& frame) const {
    const int count = CountLayoutChildren(self);
    const float padW = padding.left + padding.right, padH = padding.top + padding.bottom;
    if (count == 0) return {padW, padH};
    const int columns = Columns(count, frame.local.width);
    const int rows = CeilDiv(count, columns);
    const float fc = static_cast<float>(columns), fr = static_cast<float>(rows);
    return {padW + fc * cellSize.x + (fc - 1) * spacing.x, padH + fr * cellSize.y + (fr - 1) * spacing.y};
}

}  // namespace vornith::engine::ui
