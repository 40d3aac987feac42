#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine {
class GameObject;
}

namespace vornith::engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class Selectable;

enum class Axis { Horizontal, Vertical };

// A rectangle placed on its canvas. Canvas units, y up; `local` is relative to the pivot and unscaled;
// a canvas point is origin + scale * local point.
struct RectFrame {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect local;

    Vector2 ToCanvas(Vector2 localPoint) const { return {origin.x + scale.x * localPoint.x, origin.y + scale.y * localPoint.y}; }
    // A point of the canvas in local coordinates; a collapsed axis maps to 0.
    Vector2 ToLocal(Vector2 canvasPoint) const;
    Rect CanvasRect() const;
    bool Contains(Vector2 canvasPoint) const { return CanvasRect().Contains(canvasPoint); }
};

// Placement of a UI object inside its parent's rectangle, the way layout tools describe it: anchors
// (fractions of the parent's rectangle), a pivot (fraction of its own), the pivot's offset from the
// anchors and the size beyond the anchors' span. Every UI object has one. Scale comes from the
// object's Transform (localScale x, y) and applies about the pivot to the object and its children;
// the position of a UI object is anchoredPosition, never the Transform's position.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    static RectTransform* Of(const GameObject& object);
    // The object's RectTransform, added when it has none.
    static RectTransform& Require(GameObject& object);

    // Distances of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vector2 offsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Anchors and pivot at one point of the parent (0..1 each axis); position from that point; fixed size.
    void Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
    // Anchors at the parent's corners, inset from its left, bottom, right and top edges.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Size along one axis, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    RectTransform* parentRect() const;
    // The canvas at the root of this object's hierarchy; nullptr outside any canvas.
    Canvas* canvas() const;

    RectFrame frame() const;
    // This rectangle placed inside a parent's frame.
    RectFrame FrameInside(const RectFrame& parent) const;
    // Local rectangle, relative to the pivot, before scale.
    Rect rect() const { return frame().local; }
    Rect canvasRect() const { return frame().CanvasRect(); }
    // In screen pixels, origin top-left, y down. Outside a canvas this is the canvas rectangle.
    Rect screenRect() const;
    // Moves the pivot onto a screen point (y down), e.g. a label that follows a hero on screen.
    void SetScreenPosition(Vector2 screenPoint);
    // A screen point in this rectangle's local coordinates (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // The UI components of this object, which register themselves here.
    Graphic* graphic() const { return m_pGraphic; }
    CanvasGroup* canvasGroup() const { return m_pCanvasGroup; }
    Selectable* selectable() const { return m_pSelectable; }
    LayoutGroup* layoutGroup() const { return m_pLayoutGroup; }
    ContentSizeFitter* sizeFitter() const { return m_pSizeFitter; }
    LayoutElement* layoutElement() const { return m_pLayoutElement; }
    RectMask2D* mask() const { return m_pMask; }
    Canvas* ownCanvas() const { return m_pCanvas; }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class ContentSizeFitter;
    friend class Graphic;
    friend class LayoutElement;
    friend class LayoutGroup;
    friend class RectMask2D;
    friend class Selectable;

    Vector2 AnchorReference(const RectFrame& parent) const;
    RectFrame ParentFrame() const;

    Graphic* m_pGraphic = nullptr;
    CanvasGroup* m_pCanvasGroup = nullptr;
    Selectable* m_pSelectable = nullptr;
    LayoutGroup* m_pLayoutGroup = nullptr;
    ContentSizeFitter* m_pSizeFitter = nullptr;
    LayoutElement* m_pLayoutElement = nullptr;
    RectMask2D* m_pMask = nullptr;
    Canvas* m_pCanvas = nullptr;
};

// Stores a UI component in its RectTransform's slot while it lives (first one wins).
template <class T>
void AttachPart(T*& slot, T* part) {
    if (!slot) slot = part;
}
template <class T>
void DetachPart(T*& slot, T* part) {
    if (slot == part) slot = nullptr;
}

}  // namespace vornith::engine::ui
