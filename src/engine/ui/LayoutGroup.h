#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the children of its object. It drives their anchors (to its top-left corner), positions and,
// where it controls them, sizes; inactive children and those whose LayoutElement ignores layout are
// left alone. Runs in the layout pass (Canvas::UpdateLayout), parents before children.
class LayoutGroup : public Component {
public:
    Padding padding;
    // Where the block of children sits when it is smaller than the inner rectangle.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside `frame`, this object's own frame.
    virtual void Arrange(RectTransform& self, const RectFrame& frame) = 0;
    // Size that holds every child plus padding, in canvas units.
    virtual Vector2 Preferred(const RectTransform& self, const RectFrame& frame) const = 0;

    void Awake() override;
    void OnDestroy() override;

protected:
    // Horizontal and vertical share of childAlignment: 0 left/top, 0.5 centre, 1 right/bottom.
    float AlignX() const;
    float AlignY() const;
    // Puts a child at (x, y) from the parent's top-left corner, y going down, with a size.
    static void PlaceChild(RectTransform& child, float x, float yDown, float width, float height);
};

// Whether a child takes part in its parent's layout.
bool IsLayoutChild(const GameObject& child);

}  // namespace vornith::engine::ui
