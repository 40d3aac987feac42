/*
 * Lines children up along one axis, chosen by m_bVertical, with spacing between them. ChildSize
 * measures a child as {main, cross} and serves both Preferred, which sums the main sizes, and
 * Arrange, which measures once for the total and again while placing. Free space on the main axis
 * goes either to the children as equal shares or to the alignment offset.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"

namespace vornith::engine::ui {

namespace {

bool FitsItself(const RectTransform& child, bool horizontal) {
    const ContentSizeFitter* fitter = child.sizeFitter();
    if (!fitter || !fitter->enabled()) return false;
    return (horizontal ? fitter->horizontalFit : fitter->verticalFit) == ContentSizeFitter::FitMode::PreferredSize;
}

template <class F>
void ForEachLayoutChild(const RectTransform& self, F fn) {
    const auto& children = self.gameObject().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (IsLayoutChild(*children[i])) fn(*RectTransform::Of(*children[i]));
}

}  // namespace

// Returns the main size in x and the cross size in y, whatever the direction. A negative
// innerCross means there is no cross extent to fill, so the child is measured at its preferred or
// current size.
Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, const RectFrame& frame, float innerCross) const {
    RectFrame childFrame = child.FrameInside(frame);
    const Axis mainAxis = m_bVertical ? Axis::Vertical : Axis::Horizontal;
    const Axis crossAxis = m_bVertical ? Axis::Horizontal : Axis::Vertical;
    const bool controlCross = m_bVertical ? childControlWidth : childControlHeight;
    const bool controlMain = m_bVertical ? childControlHeight : childControlWidth;
    const bool expandCross = m_bVertical ? childForceExpandWidth : childForceExpandHeight;
    const bool expandMain = m_bVertical ? childForceExpandHeight : childForceExpandWidth;
    auto mainOf = [&](Vector2 v) { return m_bVertical ? v.y : v.x; };
    auto crossOf = [&](Vector2 v) { return m_bVertical ? v.x : v.y; };

    const Vector2 current{childFrame.local.width, childFrame.local.height};
    float cross = crossOf(current);
    if (controlCross && expandCross && innerCross >= 0) cross = innerCross;
    else if ((controlCross || FitsItself(child, !m_bVertical)) && HasPreferredSize(child, crossAxis))
        cross = crossOf(PreferredSize(child, childFrame));

    // Wrapped text is measured at the width it is about to get.
    if (m_bVertical) childFrame.local.width = cross;
    else childFrame.local.height = cross;
    float main = mainOf(current);
    if ((controlMain || FitsItself(child, m_bVertical)) && HasPreferredSize(child, mainAxis)) {
        main = mainOf(PreferredSize(child, childFrame));
    } else if (controlMain && expandMain) {
        // Nothing to prefer: the child is made of its share of the free space alone, which keeps
        // repeated passes from feeding last pass's share back in.
        main = 0;
    }
    return {main, cross};
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const RectFrame& frame) {
    const float innerW = frame.local.width - padding.left - padding.right;
    const float innerH = frame.local.height - padding.top - padding.bottom;
    const float innerMain = m_bVertical ? innerH : innerW;
    const float innerCross = m_bVertical ? innerW : innerH;

    int count = 0;
    float total = 0;
    ForEachLayoutChild(self, [&](const RectTransform& child) {
        total += ChildSize(child, frame, innerCross).x;
        ++count;
    });
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);

    const bool controlMain = m_bVertical ? childControlHeight : childControlWidth;
    const bool expandMain = m_bVertical ? childForceExpandHeight : childForceExpandWidth;
    float share = 0;
    // Only space left over is shared. Inner 250 with children of 50 and 90 and a gap of 10 leaves
    // 100, so each gets 50 more; total then equals innerMain and the alignment offset below
    // becomes zero.
    if (controlMain && expandMain && innerMain > total) {
        share = (innerMain - total) / static_cast<float>(count);
        total = innerMain;
    }
    const float alignMain = m_bVertical ? AlignY() : AlignX();
    const float alignCross = m_bVertical ? AlignX() : AlignY();
    // When the children are too long the difference is negative, and with an alignment of 0.5 they
    // overflow equally at both ends.
    float cursor = (m_bVertical ? padding.top : padding.left) + (innerMain - total) * alignMain;
    const float crossStart = m_bVertical ? padding.left : padding.top;

    ForEachLayoutChild(self, [&](RectTransform& child) {
        // Has to use the same innerCross as the first pass, or the sizes would not add up to
        // total.
        const Vector2 size = ChildSize(child, frame, innerCross);
        const float main = size.x + share;
        const float crossPos = crossStart + (innerCross - size.y) * alignCross;
        if (m_bVertical) PlaceChild(child, crossPos, cursor, size.y, main);
        else PlaceChild(child, cursor, crossPos, main, size.y);
        cursor += main + spacing;
    });
}

Vector2 HorizontalOrVerticalLayoutGroup::Preferred(const RectTransform& self, const RectFrame& frame) const {
    int count = 0;
    float main = 0, cross = 0;
    ForEachLayoutChild(self, [&](const RectTransform& child) {
        // Passing -1 asks for the children's own cross size: filling the present frame would make
        // a fitter's result depend on the size it is meant to set.
        const Vector2 size = ChildSize(child, frame, -1);
        main += size.x;
        cross = std::max(cross, size.y);
        ++count;
    });
    if (count > 1) main += spacing * static_cast<float>(count - 1);
    const float padW = padding.left + padding.right, padH = padding.top + padding.bottom;
    // In a vertical group with padding 5 on each side and spacing 10, children 50 and 90 high and
    // at most 120 wide give {130, 160}.
    return m_bVertical ? Vector2{cross + padW, main + padH} : Vector2{main + padW, cross + padH};
}

}  // namespace vornith::engine::ui
