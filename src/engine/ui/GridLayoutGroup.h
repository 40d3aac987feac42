#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vornith::engine::ui {

// Children in rows of equal cells, left to right then top down; every child gets the cell size.
// Flexible fits as many columns as the width allows; the fixed constraints set the column or row count.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(RectTransform& self, const RectFrame& frame) override;
    Vector2 Preferred(const RectTransform& self, const RectFrame& frame) const override;

    // Columns used for count children inside a rectangle of the given width.
    int Columns(int count, float width) const;
};

}  // namespace vornith::engine::ui
