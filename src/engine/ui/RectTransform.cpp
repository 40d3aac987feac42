/*
 * Works out where a UI rectangle lies by recursing upwards: frame() takes the parent's frame, up
 * to a root canvas or an object with no RectTransform directly above it, and FrameInside places
 * this rectangle in it. No frame is cached, so a query walks the chain again and sees changes to
 * anchors, sizes or scales at once. Screen conversions go through the canvas at the root; without
 * one, screen and canvas points are taken as equal.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vornith::engine::ui {

Vector2 RectFrame::ToLocal(Vector2 canvasPoint) const {
    auto axis = [](float point, float o, float s) { return std::fabs(s) < 1e-6f ? 0.0f : (point - o) / s; };
    return {axis(canvasPoint.x, origin.x, scale.x), axis(canvasPoint.y, origin.y, scale.y)};
}

Rect RectFrame::CanvasRect() const {
    const Vector2 a = ToCanvas({local.x, local.y});
    const Vector2 b = ToCanvas({local.x + local.width, local.y + local.height});
    // A negative scale swaps the corners, so they are sorted: origin 0, scale -1 and local 0..100
    // give x0 = -100 and width 100.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

RectTransform* RectTransform::Of(const GameObject& object) {
    // RectTransform is final, so an exact type check finds it without a cast per component.
    for (const auto& c : object.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* existing = Of(object)) return *existing;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // The opposite corner is read first because it is derived from the fields written below. With
    // pivot 0.5, corners at 0 and 100 and a value of 20, the size becomes 80 and the position 20 +
    // 40 = 60.
    const Vector2 max = offsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 min = offsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    // Insets point inwards while offsetMax grows to the right and up, hence the signs: 10 left and
    // 10 right in a parent 200 wide give sizeDelta.x = -20, a width of 180.
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentFrame().local;
    // Inverts the size formula of FrameInside: anchors spanning half of a 400 wide parent already
    // give 200, so a size of 300 stores 100.
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
}

RectTransform* RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent ? Of(*parent) : nullptr;
}

Canvas* RectTransform::canvas() const {
    const GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    const RectTransform* rootRect = Of(*root);
    return rootRect ? rootRect->m_pCanvas : nullptr;
}

// The point anchoredPosition counts from. Anchors 0 and 1 with pivot 0.25 in a parent from -100 to
// 100 give -50.
Vector2 RectTransform::AnchorReference(const RectFrame& parent) const {
    const Rect& p = parent.local;
    return {p.x + p.width * Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
            p.y + p.height * Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
}

RectFrame RectTransform::FrameInside(const RectFrame& parent) const {
    const Rect& p = parent.local;
    const Vector2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
    const Vector2 pivotPoint = AnchorReference(parent) + anchoredPosition;
    const Vector3& s = gameObject().transform().localScale;
    RectFrame f;
    f.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    f.origin = parent.ToCanvas(pivotPoint);
    // The object's own scale enters here and not in the origin, which is what keeps the pivot
    // fixed when the scale changes.
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

RectFrame RectTransform::ParentFrame() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->frame() : RectFrame{};
}

RectFrame RectTransform::frame() const {
    // A root canvas supplies its own frame; its anchors and sizeDelta are not consulted here.
    if (m_pCanvas && !gameObject().parent()) return m_pCanvas->RootFrame();
    return FrameInside(ParentFrame());
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    return c ? c->CanvasToScreen(r) : r;
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    const Canvas* c = canvas();
    const Vector2 canvasPoint = c ? c->ScreenToCanvas(screenPoint) : screenPoint;
    const RectFrame parent = ParentFrame();
    anchoredPosition = parent.ToLocal(canvasPoint) - AnchorReference(parent);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    const Canvas* c = canvas();
    return frame().ToLocal(c ? c->ScreenToCanvas(screenPoint) : screenPoint);
}

}  // namespace vornith::engine::ui
