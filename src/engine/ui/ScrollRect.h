#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace vornith::engine::ui {

// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) along the
// enabled axes. Clamped keeps the viewport covered by the content (content smaller than the viewport
// sits at its top-left); after a release the content glides on with `velocity`, slowing by
// decelerationRate per second. Positions and velocity are in the content's parent units.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;
    // Called with the normalized position whenever the content moved.
    Signal<Vector2> onValueChanged;

    // 0..1 per axis: x 0 shows the content's left edge, 1 its right; y 0 its bottom, 1 its top.
    // An axis whose content fits inside the viewport reads 0 and does not move.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return m_bDragging; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect content;
        Rect view;
        Vector2 parentScale{1, 1};
    };
    RectTransform* Viewport() const;
    // Lays the content out, then measures it and the viewport on the canvas.
    bool Measure(Bounds& out);
    // Moves the content by a canvas-unit offset on the enabled axes.
    void MoveBy(Vector2 canvasOffset, const Bounds& bounds);
    // Offset (canvas units) that brings the content back inside the clamp limits.
    Vector2 ClampOffset(const Bounds& bounds) const;
    bool PointerInContentParent(Vector2 screenPoint, Vector2& out) const;
    void NotifyIfMoved();

    bool m_bDragging = false;
    Vector2 m_kPointerStart;
    Vector2 m_kContentStart;
    Vector2 m_kPrevPosition;
    bool m_bHasPrev = false;
    Rect m_kLastContentRect;
};

}  // namespace vornith::engine::ui
