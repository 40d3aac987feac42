#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"

namespace vornith::engine {
class GameObject;
class World;
}  // namespace vornith::engine

namespace vornith::engine::ui {

// Where text sits in its rectangle (also where a layout group puts its children).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How a filled image hides part of itself.
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Edge the fill grows from: Left/Right for Horizontal, Bottom/Top for Vertical; for Radial360 the
// middle of that edge is where the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

enum class UIDrawKind { Image, Text };

// A turn about the origin by some degrees counter-clockwise on screen, as UIDrawItem::rotation turns. Screen y points
// down, so such a turn subtracts from y.
struct ScreenTurn {
    float cosine, sine;
    explicit ScreenTurn(float fDegrees)
        : cosine(std::cos(fDegrees * Mathf::Deg2Rad)), sine(std::sin(fDegrees * Mathf::Deg2Rad)) {}
    Vector2 operator()(Vector2 p) const { return {p.x * cosine + p.y * sine, -p.x * sine + p.y * cosine}; }
};

// One thing the renderer draws. Every position and length is in screen pixels, origin top-left, y down.
// Pointers and views refer to the widget's own storage: they stay valid until the scene changes,
// so the renderer consumes the list in the frame it was built.
struct UIDrawItem {
    UIDrawKind kind = UIDrawKind::Image;
    const GameObject* source = nullptr;

    Rect rect;
    // Rotation in degrees, counter-clockwise on screen, about `pivot`: the item's own and its rotated parents'.
    float rotation = 0;
    Vector2 pivot;
    // When clipped, nothing outside `clip` may be drawn (a scroll view's viewport).
    bool clipped = false;
    Rect clip;

    // Image: the final fill colour (widget colour, pressed tint and every group's alpha applied).
    // Text: the colour of runs without a colour tag, final in the same way.
    Color color;

    // --- Image ---
    // Named procedural sprite; empty draws a plain (possibly rounded) rectangle.
    std::string_view sprite;
    bool greyscale = false;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor;  // group alpha applied

    // --- Text ---
    const std::vector<TextRun>* runs = nullptr;
    // Runs with a colour tag are drawn in run.color * tint; tint carries the alpha and pressed tint.
    Color tint;
    // Run font sizes are canvas units; multiply by this for pixels.
    float fontScale = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Wrap lines at rect.width; otherwise lines run past the rectangle.
    bool wrap = true;
    float lineSpacing = 1;
    // Shrink the font (down to bestFitMinSize pixels) until the text fits the rectangle.
    bool bestFit = false;
    float bestFitMinSize = 0;
    // Draw a text caret after the last character (a focused input field).
    bool caret = false;

    // Linear fills: the part of `rect` left visible (the whole rect for Radial360 and unfilled images).
    Rect FillRect() const;
};

struct UIDrawList {
    std::vector<UIDrawItem> items;  // back to front
};

// Lays out every canvas and lists what is visible, back to front: canvases by sort order (ties by
// creation), then each canvas depth first, a parent before its children, siblings in order.
// Reuses the list's storage.
void BuildDrawList(World& world, UIDrawList& out);

}  // namespace vornith::engine::ui
