/*
 * Flattens the widget trees of the canvases into one list of draw items in paint order. Each
 * canvas is laid out, then walked depth first with a state passed by value, so fading, press
 * scaling, turning and clipping gathered at a parent reach its descendants but not its siblings. A
 * node's own graphic is emitted before its children, which therefore lie on top of it. Items point
 * into the live objects and their text runs, so the list must be rebuilt after those change.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace vornith::engine::ui {

namespace {

// Screen-space scaling of pressed widgets: p' = p * scale + offset.
struct Visual {
    float scale = 1;
    Vector2 offset;

    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const {
        const Vector2 o = Apply(Vector2{r.x, r.y});
        return {o.x, o.y, r.width * scale, r.height * scale};
    }
    // Then scale by factor about a point given before this visual.
    Visual ScaledAbout(Vector2 point, float factor) const {
        const Vector2 c = Apply(point);
        // Keeps the point where it was already shown. From the identity, factor 0.96 about x 100
        // gives offset (0 - 100) * 0.96 + 100 = 4, so 100 stays at 100 and 200 moves to 196.
        return {scale * factor, (offset - c) * factor + c};
    }
};

// The turns of rotated parents, which carry their children round with them: p' = R(angle) p + offset.
struct Turn {
    float angle = 0;  // degrees, counter-clockwise on screen
    Vector2 offset;

    Vector2 Apply(Vector2 p) const { return angle == 0 ? p + offset : ScreenTurn(angle)(p) + offset; }
    // Then turn by fDegrees about a point given before this turn.
    Turn TurnedAbout(Vector2 kPoint, float fDegrees) const {
        // Turns in a plane add up, so the new turn takes the point k to R(a+d)k + R(a)(k - R(d)k)
        // + offset = R(a)k + offset, exactly where the old one put it.
        return {angle + fDegrees, ScreenTurn(angle)(kPoint - ScreenTurn(fDegrees)(kPoint)) + offset};
    }
};

struct WalkState {
    float alpha = 1;
    // No CanvasGroup above forbids interaction.
    bool groupsInteractable = true;
    Visual visual;
    // Kept apart from visual because an item's rect stays axis-aligned: a turn shows only as a
    // moved pivot and a rotation angle.
    Turn turn;
    bool clipped = false;
    // Meaningful only while clipped is true.
    Rect clip;
    // Handed down the tree, since the target graphic may sit on a descendant. A held control
    // further down replaces it.
    const Graphic* pressedGraphic = nullptr;
    Color pressedTint;
};

// Rects that only share an edge do not overlap. out is written even then, with negative extents
// raised to zero.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

class DrawWalker {
public:
    DrawWalker(const Canvas& canvas, UIDrawList& out)
        : m_kCanvas(canvas), m_kOut(out), m_fScaleFactor(canvas.scaleFactor()) {}

    void Node(const RectTransform& rt, const RectFrame& frame, WalkState state) {
        if (const CanvasGroup* group = rt.canvasGroup(); group && group->enabled()) {
            // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25. Interactability, once lost,
            // cannot be regained further down.
            state.alpha *= group->alpha;
            state.groupsInteractable = state.groupsInteractable && group->interactable;
        }
        // Left without the press scaling, because ScaledAbout applies the visual gathered so far
        // to the point itself.
        const Vector2 pivot = m_kCanvas.CanvasToScreen(frame.origin);
        if (const Selectable* s = rt.selectable(); s && s->isActiveAndEnabled()) {
            if (!s->interactable || !state.groupsInteractable) {
                state.alpha *= s->disabledAlpha;
            } else if (s->isPointerHeld()) {
                if (s->pressedScale != 1) state.visual = state.visual.ScaledAbout(pivot, s->pressedScale);
                state.pressedGraphic = s->targetGraphic.Get();
                state.pressedTint = s->pressedTint;
            }
        }
        // Alpha is only multiplied on the way down, so nothing below a fully faded node could
        // show.
        if (state.alpha <= 0) return;
        const Rect screen = state.visual.Apply(m_kCanvas.CanvasToScreen(frame.CanvasRect()));
        const Vector2 shownPivot = state.visual.Apply(pivot);
        const Quaternion& q = rt.gameObject().transform().localRotation;
        const float fDegrees = q == Quaternion::identity() ? 0.0f : q.EulerAngles().z;
        if (const Graphic* g = rt.graphic(); g && g->isActiveAndEnabled())
            Emit(*g, rt, frame, screen, shownPivot, fDegrees, state);
        // Must follow Emit, which adds this node's own angle itself; turning the state earlier
        // would count that angle twice.
        if (fDegrees != 0) state.turn = state.turn.TurnedAbout(shownPivot, fDegrees);
        if (const RectMask2D* mask = rt.mask(); mask && mask->enabled()) {
            Rect clip = screen;
            // Nested masks narrow to their common part. When nothing is left, the whole subtree is
            // skipped.
            if (state.clipped && !Intersect(state.clip, screen, clip)) return;
            state.clipped = true;
            state.clip = clip;
        }
        const auto& children = rt.gameObject().children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (!children[i]->activeSelf()) continue;
            // A child without a RectTransform is passed over together with everything under it.
            if (const RectTransform* child = RectTransform::Of(*children[i]))
                Node(*child, child->FrameInside(frame), state);
        }
    }

private:
    void Emit(const Graphic& g, const RectTransform& rt, const RectFrame& frame, const Rect& screen, Vector2 pivot,
              float fDegrees, const WalkState& state) {
        if (screen.width <= 0 || screen.height <= 0) return;
        Rect visible;
        // Only the overlap test matters here. The item keeps its full rect and carries the clip
        // beside it.
        if (state.clipped && !Intersect(state.clip, screen, visible)) return;

        UIDrawItem item;
        item.source = &rt.gameObject();
        // Turned parents move the item's pivot round theirs; the item then turns by their angles and its own.
        const Vector2 turnedPivot = state.turn.Apply(pivot);
        // The rect moves by the same step as its pivot: a pivot carried from x 50 to x 150 shifts
        // the rect by 100.
        item.rect = {screen.x + turnedPivot.x - pivot.x, screen.y + turnedPivot.y - pivot.y, screen.width,
                     screen.height};
        item.pivot = turnedPivot;
        item.rotation = state.turn.angle + fDegrees;
        item.clipped = state.clipped;
        item.clip = state.clip;
        const Color tint = &g == state.pressedGraphic ? state.pressedTint : Color::white();
        item.tint = tint.WithAlpha(tint.a * state.alpha);
        item.color = g.color * item.tint;
        // Canvas units to screen pixels, by the smaller axis when the scale is uneven. With factor
        // 0.5 and scale (2, 1), a corner radius of 24 becomes 12 pixels.
        const float pixels =
            m_fScaleFactor * std::min(std::fabs(frame.scale.x), std::fabs(frame.scale.y)) * state.visual.scale;

        if (const auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = UIDrawKind::Image;
            item.sprite = image->sprite;
            item.greyscale = image->greyscale;
            item.filled = image->type == ImageType::Filled;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillClockwise = image->fillClockwise;
            item.fillAmount = item.filled ? image->fillAmount() : 1.0f;
            item.cornerRadius = image->cornerRadius * pixels;
            item.borderWidth = image->borderWidth * pixels;
            item.borderColor = image->borderColor.WithAlpha(image->borderColor.a * state.alpha);
            // A clear image still draws if it has a visible border. Without one, as with a scroll
            // view's viewport, it yields no item.
            const bool bordered = item.borderWidth > 0 && item.borderColor.a > 0;
            if ((item.color.a <= 0 && !bordered) || (item.filled && item.fillAmount <= 0)) return;
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
            // An empty label is kept while it shows the caret. The test uses the tint rather than
            // the colour, so a clear base colour alone does not drop the label.
            if ((text->runs().empty() && !text->showCaret) || item.tint.a <= 0) return;
            item.kind = UIDrawKind::Text;
            // Borrowed from the label, not copied.
            item.runs = &text->runs();
            item.fontScale = pixels;
            item.alignment = text->alignment;
            item.wrap = text->wrap;
            item.lineSpacing = text->lineSpacing;
            item.bestFit = text->bestFit;
            item.bestFitMinSize = text->bestFitMinSize * pixels;
            item.caret = text->showCaret;
        } else {
            return;
        }
        m_kOut.items.push_back(item);
    }

    const Canvas& m_kCanvas;
    UIDrawList& m_kOut;
    float m_fScaleFactor;
};

}  // namespace

Rect UIDrawItem::FillRect() const {
    // A radial fill is not a smaller rectangle, so the full rect is returned.
    if (!filled || fillMethod == FillMethod::Radial360) return rect;
    const float amount = Mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
        // A rect 200 wide at amount 0.25 keeps 50, starting 150 further in when filled from the
        // right.
        const float w = rect.width * amount;
        return {fillOrigin == FillOrigin::Right ? rect.x + rect.width - w : rect.x, rect.y, w, rect.height};
    }
    // Screen y grows downwards: a fill from the bottom keeps the lower part.
    const float h = rect.height * amount;
    return {rect.x, fillOrigin == FillOrigin::Top ? rect.y : rect.y + rect.height - h, rect.width, h};
}

void BuildDrawList(World& world, UIDrawList& out) {
    out.items.clear();
    for (Canvas* canvas : world.GetService<EventSystem>().canvases()) {
        // Layout comes first because the walk derives its frames from the rectangles it settles.
        canvas->UpdateLayout();
        const RectTransform* root = RectTransform::Of(canvas->gameObject());
        if (!root) continue;
        DrawWalker(*canvas, out).Node(*root, canvas->RootFrame(), WalkState{});
    }
}

}  // namespace vornith::engine::ui
