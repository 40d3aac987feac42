/*
 * Walks a UI tree from the top down, settling each object's frame before its children are visited.
 * At each node a size fitter may change sizeDelta, then a layout group places the children, then
 * the walk enters them with the finished frame. PreferredSize and HasPreferredSize supply the
 * fitter's sizes.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace vornith::engine::ui {

namespace {

void LayoutNode(RectTransform& rt, const RectFrame* parentFrame) {
    RectFrame frame = parentFrame ? rt.FrameInside(*parentFrame) : rt.frame();
    const ContentSizeFitter* fitter = rt.sizeFitter();
    // The root of a walk without a parent frame is not fitted, since its size cannot be worked out
    // against a parent.
    if (parentFrame && fitter && fitter->enabled()) {
        const Vector2 preferred = PreferredSize(rt, frame);
        const Rect& parent = parentFrame->local;
        // The anchors already give a share of the parent's width, and sizeDelta adds the rest.
        // With a parent 400 wide, anchors at 0.25 and 0.75 and a preferred width of 250,
        // sizeDelta.x becomes 250 - 200 = 50.
        if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize && HasPreferredSize(rt, Axis::Horizontal))
            rt.sizeDelta.x = preferred.x - (rt.anchorMax.x - rt.anchorMin.x) * parent.width;
        if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize && HasPreferredSize(rt, Axis::Vertical))
            rt.sizeDelta.y = preferred.y - (rt.anchorMax.y - rt.anchorMin.y) * parent.height;
        // The frame is taken again because the group and the children must see the fitted size.
        frame = rt.FrameInside(*parentFrame);
    }
    // Arrange must come before the children are visited, because it sets the anchors and sizes
    // their frames are made from.
    if (LayoutGroup* group = rt.layoutGroup(); group && group->enabled()) group->Arrange(rt, frame);
    const auto& children = rt.gameObject().children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->activeSelf()) continue;
        if (RectTransform* child = RectTransform::Of(*children[i])) LayoutNode(*child, &frame);
    }
}

}  // namespace

Vector2 PreferredSize(const RectTransform& rt, const RectFrame& frame) {
    Vector2 size{frame.local.width, frame.local.height};
    if (const LayoutGroup* group = rt.layoutGroup(); group && group->enabled()) {
        size = group->Preferred(rt, frame);
    } else if (const auto* text = dynamic_cast<const Text*>(rt.graphic()); text && text->enabled()) {
        // Text is measured at the current width.
        size = text->PreferredSize(frame.local.width);
    }
    if (const LayoutElement* element = rt.layoutElement(); element && element->enabled()) {
        // Each axis is replaced on its own: a text of 120 x 30 with a preferred width of 200 and
        // height of -1 gives 200 x 30.
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

bool HasPreferredSize(const RectTransform& rt, Axis axis) {
    if (const LayoutGroup* group = rt.layoutGroup(); group && group->enabled()) return true;
    if (const auto* text = dynamic_cast<const Text*>(rt.graphic()); text && text->enabled()) return true;
    const LayoutElement* element = rt.layoutElement();
    if (!element || !element->enabled()) return false;
    // Zero counts as a preferred size; only negative values mean none.
    return (axis == Axis::Horizontal ? element->preferredWidth : element->preferredHeight) >= 0;
}

void LayoutSubtree(RectTransform& root) {
    const bool isCanvasRoot = root.ownCanvas() && !root.gameObject().parent();
    if (isCanvasRoot) {
        LayoutNode(root, nullptr);
        return;
    }
    // Starting inside a tree relies on the parent's current frame and does not lay out the
    // ancestors. Without a parent, an empty frame is passed, so fitters still run.
    const RectTransform* parent = root.parentRect();
    const RectFrame parentFrame = parent ? parent->frame() : RectFrame{};
    LayoutNode(root, &parentFrame);
}

}  // namespace vornith::engine::ui
