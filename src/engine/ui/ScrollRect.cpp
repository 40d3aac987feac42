/*
 * Scrolls by rewriting the content's anchoredPosition, from a drag, from the glide after release
 * or from a normalized position set by code. Measure takes the content and viewport rectangles in
 * canvas units, in which the clamping is worked out, and MoveBy divides by the parent's scale to
 * get back to the units of anchoredPosition. OnDrag does nothing until OnBeginDrag has accepted
 * the drag. LateUpdate samples the velocity during a drag, applies the glide otherwise, and then
 * reports any change to the listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace vornith::engine::ui {

namespace {

float Divide(float value, float by) { return std::fabs(by) < 1e-6f ? 0.0f : value / by; }

// Where the content's lower edge may go on one axis: [lowest, highest].
float ClampAxis(float contentMin, float contentSize, float viewMin, float viewSize, bool pinToMax) {
    // Content that fits has a single allowed place: 60 high in a view from 0 to 100, it goes to 40
    // when pinned to the top, otherwise to 0.
    if (contentSize <= viewSize) return pinToMax ? viewMin + viewSize - contentSize : viewMin;
    // Larger content may slide until either edge meets the view: 300 in a view from 0 to 100
    // ranges from -200 to 0.
    return Mathf::Clamp(contentMin, viewMin + viewSize - contentSize, viewMin);
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

bool ScrollRect::Measure(Bounds& out) {
    RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return false;
    LayoutSubtree(*c);
    out.content = c->canvasRect();
    out.view = v->canvasRect();
    const RectTransform* parent = c->parentRect();
    out.parentScale = parent ? parent->frame().scale : Vector2{1, 1};
    return true;
}

Vector2 ScrollRect::ClampOffset(const Bounds& b) const {
    if (movementType != MovementType::Clamped) return {};
    Vector2 offset;
    if (horizontal) offset.x = ClampAxis(b.content.x, b.content.width, b.view.x, b.view.width, false) - b.content.x;
    // Short content hangs from the top of the viewport.
    if (vertical) offset.y = ClampAxis(b.content.y, b.content.height, b.view.y, b.view.height, true) - b.content.y;
    return offset;
}

void ScrollRect::MoveBy(Vector2 canvasOffset, const Bounds& b) {
    RectTransform* c = content.Get();
    if (!c) return;
    c->anchoredPosition += Vector2{Divide(canvasOffset.x, b.parentScale.x), Divide(canvasOffset.y, b.parentScale.y)};
}

Vector2 ScrollRect::normalizedPosition() {
    Bounds b;
    if (!Measure(b)) return {};
    const Rect& c = b.content;
    const Rect& v = b.view;
    // The distance scrolled over the distance available: a view from 0 to 100 and content 300 wide
    // at -50 give 50 / 200 = 0.25.
    return {c.width > v.width ? (v.x - c.x) / (c.width - v.width) : 0.0f,
            c.height > v.height ? (v.y - c.y) / (c.height - v.height) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Bounds b;
    if (!Measure(b)) return;
    const Rect& c = b.content;
    const Rect& v = b.view;
    Vector2 offset;
    // Solves the formula of normalizedPosition for the content's edge, then subtracts the present
    // edge to get an offset. The value is not limited to 0..1, and the horizontal and vertical
    // switches are not consulted.
    if (c.width > v.width) offset.x = v.x - position.x * (c.width - v.width) - c.x;
    if (c.height > v.height) offset.y = v.y - position.y * (c.height - v.height) - c.y;
    MoveBy(offset, b);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, normalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }

// Uses the parent's frame because the content's own moves with the drag and would shift the
// reading.
bool ScrollRect::PointerInContentParent(Vector2 screenPoint, Vector2& out) const {
    const RectTransform* c = content.Get();
    const Canvas* canvas = c ? c->canvas() : nullptr;
    if (!canvas) return false;
    const RectTransform* parent = c->parentRect();
    out = (parent ? parent->frame() : RectFrame{}).ToLocal(canvas->ScreenToCanvas(screenPoint));
    return true;
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    // From where the finger went down, so the content stays under it past the drag threshold.
    if (!c || !isActiveAndEnabled() || !PointerInContentParent(event.pressPosition, m_kPointerStart)) return;
    m_bDragging = true;
    velocity = {};
    m_kContentStart = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    Vector2 pointer;
    if (!m_bDragging || !c || !PointerInContentParent(event.position, pointer)) return;
    // Measured from the start of the drag, not from the last event, so a pointer that went past a
    // limit must come back by the same distance before the content follows again.
    const Vector2 moved = pointer - m_kPointerStart;
    Vector2 position = c->anchoredPosition;
    if (horizontal) position.x = m_kContentStart.x + moved.x;
    if (vertical) position.y = m_kContentStart.y + moved.y;
    c->anchoredPosition = position;
    Bounds b;
    if (Measure(b)) MoveBy(ClampOffset(b), b);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { m_bDragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    Bounds b;
    if (!c || !Measure(b)) return;
    const float dt = world().time().unscaledDeltaTime;
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;

    if (!m_bDragging) {
        if (!inertia) velocity = {};
        const Vector2 before = c->anchoredPosition;
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 falls to 135 after one second. Below 1 unit per second it stops.
        for (float* v : {&velocity.x, &velocity.y}) {
            *v *= std::pow(decelerationRate, dt);
            if (std::fabs(*v) < 1) *v = 0;
        }
        c->anchoredPosition += velocity * dt;
        const Vector2 moved = c->anchoredPosition - before;
        // The rectangle was measured before the glide step, so it is shifted by hand, from parent
        // to canvas units, instead of laying out and measuring again.
        b.content.x += moved.x * b.parentScale.x;
        b.content.y += moved.y * b.parentScale.y;
        const Vector2 offset = ClampOffset(b);
        // A correction means the content met a limit, so that axis stops gliding.
        if (offset.x != 0) velocity.x = 0;
        if (offset.y != 0) velocity.y = 0;
        MoveBy(offset, b);
    } else if (inertia && dt > 0 && m_bHasPrev) {
        const Vector2 current = (c->anchoredPosition - m_kPrevPosition) / dt;
        // Blends towards the latest speed to smooth out uneven pointer movement; at dt = 0.02 it
        // closes a fifth of the gap.
        velocity = Vector2::Lerp(velocity, current, dt * 10);
    }
    // Recorded outside drags too, so the first frame of a drag has a position to compare with.
    m_kPrevPosition = c->anchoredPosition;
    m_bHasPrev = true;
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    const RectTransform* c = content.Get();
    if (!c) return;
    const Rect now = c->canvasRect();
    // The whole canvas rectangle is compared, so a resize, or a parent that moves, also notifies.
    if (now == m_kLastContentRect) return;
    m_kLastContentRect = now;
    onValueChanged.Invoke(normalizedPosition());
}

// Drops the drag as well: further OnDrag calls are ignored until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    m_bDragging = false;
    velocity = {};
}

}  // namespace vornith::engine::ui
