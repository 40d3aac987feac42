/*
 * Plays pointer and keyboard input by injecting pointer states into the EventSystem. Press finds a
 * visible point on the target, checks that the same receiver is hit there, then injects a press
 * and a release; Click does this for an object found by path. Drag also steps the world between
 * moves, while Type sends its text in a single state.
 */
#include "engine/ui/PointerSimulation.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace vornith::engine::ui {

namespace {

// Cuts r down to its overlap with by: a span of 0 to 100 cut by 80 to 200 leaves x 80, width 20.
// Rectangles that only touch count as empty. r is overwritten even when the result is false, so
// callers must then discard it.
bool Clip(Rect& r, const Rect& by) {
    const float x0 = std::max(r.x, by.x), y0 = std::max(r.y, by.y);
    const float x1 = std::min(r.x + r.width, by.x + by.width), y1 = std::min(r.y + r.height, by.y + by.height);
    r = {x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

}  // namespace

// A click handler wins over a handler that only takes the press down. Press uses this for both the
// target and the raycast hit, so the two are compared by the same rule.
GameObject* PressReceiver(GameObject* object) {
    if (GameObject* click = EventSystem::FindHandler<IPointerClickHandler>(object)) return click;
    return EventSystem::FindHandler<IPointerDownHandler>(object);
}

std::string_view ToString(PressResult result) {
    switch (result) {
        case PressResult::Clicked: return "clicked";
        case PressResult::NotFound: return "not found";
        case PressResult::Inactive: return "inactive";
        case PressResult::Hidden: return "hidden";
        case PressResult::NoHandler: return "no click handler";
        case PressResult::Covered: return "covered by another widget";
        case PressResult::NotInteractable: return "not interactable";
    }
    return "unknown";
}

// Gives the centre of the part left by the screen and the enabled masks above the target, not of
// the whole rectangle: a width of 0 to 100 masked to 0 to 60 gives 30. out is untouched when the
// result is false.
bool VisibleCentre(const GameObject& target, Vector2& out) {
    const RectTransform* rt = RectTransform::Of(target);
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return false;
    Rect visible = rt->screenRect();
    const Vector2 screen = canvas->screenSize();
    if (!Clip(visible, {0, 0, screen.x, screen.y})) return false;
    for (const GameObject* o = target.parent(); o; o = o->parent()) {
        const RectTransform* ancestor = RectTransform::Of(*o);
        const RectMask2D* mask = ancestor ? ancestor->mask() : nullptr;
        if (mask && mask->enabled() && !Clip(visible, ancestor->screenRect())) return false;
    }
    out = visible.center();
    return true;
}

PressResult Press(GameObject* target) {
    if (!target || !RectTransform::Of(*target)) return PressResult::NotFound;
    if (!target->activeInHierarchy()) return PressResult::Inactive;
    World& world = target->world();
    EventSystem& events = world.GetService<EventSystem>();
    // Layout is brought up to date first, since the visible point is worked out from the current
    // rectangles.
    Canvas::ForceUpdateCanvases(world);
    Vector2 point;
    if (!VisibleCentre(*target, point)) return PressResult::Hidden;
    GameObject* handler = PressReceiver(target);
    if (!handler) return PressResult::NoHandler;
    // Receivers are compared rather than objects, so a hit on a different object still passes if
    // it leads to the same handler.
    if (PressReceiver(events.Raycast(point)) != handler) return PressResult::Covered;
    const RectTransform* handlerRect = RectTransform::Of(*handler);
    const Selectable* selectable = handlerRect ? handlerRect->selectable() : nullptr;
    // Read before the input is sent, because the press may change the state of the widget or
    // remove it. A refused press is still injected; only the result differs.
    const bool refused = selectable && !selectable->IsInteractable();

    PointerState down;
    down.position = point;
    down.down = down.held = true;
    events.InjectPointer(down);
    PointerState up;
    up.position = point;
    up.up = true;
    events.InjectPointer(up);
    return refused ? PressResult::NotInteractable : PressResult::Clicked;
}

PressResult Click(World& world, std::string_view path) { return Press(world.scene().Find(path)); }

void Drag(World& world, Vector2 from, Vector2 to, int steps) {
    EventSystem& events = world.GetService<EventSystem>();
    PointerState state;
    state.position = from;
    state.down = state.held = true;
    events.InjectPointer(state);
    // Only the first state carries down; the moves that follow carry held alone, so they are not
    // new presses.
    state.down = false;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100. i starts at 1, so the
        // last move is exactly at the target before the release.
        state.position = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        events.InjectPointer(state);
        world.Step();
    }
    state.held = false;
    state.up = true;
    events.InjectPointer(state);
}

void Type(World& world, std::string_view text, bool enter) {
    EventSystem& events = world.GetService<EventSystem>();
    PointerState state;
    // The last position and held state are repeated, so typing does not look like a pointer move
    // or a release.
    state.position = events.lastPointer().position;
    state.held = events.lastPointer().held;
    state.typedText = std::string(text);
    state.enter = enter;
    events.InjectPointer(state);
}

}  // namespace vornith::engine::ui
