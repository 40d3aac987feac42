#pragma once

#include "engine/ui/LayoutGroup.h"

namespace vornith::engine::ui {

// Children in one column (vertical, top down) or one row (horizontal, left to right), `spacing` apart.
// Without control a child keeps its size along that axis; with control it gets its preferred size, and
// with control and force-expand it gets a share of the free space (main axis) or the full inner size
// (cross axis).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange(RectTransform& self, const RectFrame& frame) override;
    Vector2 Preferred(const RectTransform& self, const RectFrame& frame) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_bVertical(vertical) {}

private:
    // A child's size as {main, cross}; innerCross < 0 asks for the preferred size where expanding.
    Vector2 ChildSize(const RectTransform& child, const RectFrame& frame, float innerCross) const;

    bool m_bVertical;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace vornith::engine::ui
