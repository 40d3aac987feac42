/*
 * Turns one PointerState per Process call into hover, press, drag, click and text callbacks on UI
 * objects. Each call lays out the canvases, raycasts once and hands that one hit to the steps in a
 * fixed order: hover, end of a stale press, new press, movement, release, text. A press remembers
 * its press, click and drag receivers in handles until Release clears them, so movement and
 * release go to the objects found at pointer down, not to what lies under the pointer later.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

namespace {

bool HitsRect(const RectFrame& frame, Vector2 point) {
    const Rect r = frame.CanvasRect();
    return r.width > 0 && r.height > 0 && r.Contains(point);
}

// Children are visited last first: what is drawn last is on top.
GameObject* RaycastNode(const RectTransform& rt, const RectFrame& frame, Vector2 point) {
    // Returns before the children are visited, so a nested group cannot turn raycasts back on.
    if (const CanvasGroup* group = rt.canvasGroup(); group && group->enabled() && !group->blocksRaycasts) return nullptr;
    const bool inside = HitsRect(frame, point);
    const RectMask2D* mask = rt.mask();
    // Children may stick out of their parent, so a miss on this rectangle rules them out only
    // under an enabled mask.
    if (inside || !mask || !mask->enabled()) {
        const auto& children = rt.gameObject().children();
        for (size_t i = children.size(); i-- > 0;) {
            if (!children[i]->activeSelf()) continue;
            const RectTransform* child = RectTransform::Of(*children[i]);
            if (!child) continue;
            if (GameObject* hit = RaycastNode(*child, child->FrameInside(frame), point)) return hit;
        }
    }
    const Graphic* graphic = rt.graphic();
    if (inside && graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget) return &rt.gameObject();
    return nullptr;
}

bool IsSelfOrAncestor(const GameObject* candidate, const GameObject* of) {
    for (const GameObject* o = of; o; o = o->parent())
        if (o == candidate) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(World& world) : m_kWorld(world) {
    // The hook captures this, so the destructor has to remove it. Until a source is set it does
    // nothing.
    m_iHookId = world.AddPhaseHook(FramePhase::Input, [this] {
        if (m_fnSource) Process(m_fnSource());
    });
}

EventSystem::~EventSystem() { m_kWorld.RemovePhaseHook(m_iHookId); }

const std::vector<Canvas*>& EventSystem::canvases() {
    // Insertion sort: few canvases, nearly always sorted already, and no allocation.
    for (size_t i = 1; i < m_kCanvases.size(); ++i) {
        // Sorted in place on each call, so a changed sortOrder counts from the next query. Orders
        // 0, 5, 0 created in that sequence become 0, 0, 5: the third canvas passes the 5 and stops
        // at the older 0.
        Canvas* c = m_kCanvases[i];
        size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->creationSerial() < b->creationSerial();
        };
        while (j > 0 && before(c, m_kCanvases[j - 1])) {
            m_kCanvases[j] = m_kCanvases[j - 1];
            --j;
        }
        m_kCanvases[j] = c;
    }
    return m_kCanvases;
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(m_kCanvases.begin(), m_kCanvases.end(), &canvas) == m_kCanvases.end()) m_kCanvases.push_back(&canvas);
}

void EventSystem::UnregisterCanvas(Canvas& canvas) { std::erase(m_kCanvases, &canvas); }

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    const auto& sorted = canvases();
    for (size_t i = sorted.size(); i-- > 0;) {
        const Canvas& canvas = *sorted[i];
        const RectTransform* root = RectTransform::Of(canvas.gameObject());
        if (!root) continue;
        if (GameObject* hit = RaycastNode(*root, canvas.RootFrame(), canvas.ScreenToCanvas(screenPoint))) return hit;
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = m_kSelected.Get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // object.
    m_kSelected = object;
    Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

PointerEventData EventSystem::MakeEvent(GameObject* hit) const {
    PointerEventData e;
    e.position = m_kLast.position;
    e.delta = m_kDelta;
    e.pressPosition = m_kPressPosition;
    e.hit = hit;
    e.pressTarget = m_kPress.Get();
    e.dragging = m_bDragging;
    return e;
}

void EventSystem::Process(const PointerState& state) {
    m_kDelta = state.position - m_kLast.position;
    m_kLast = state;
    // Layout comes before the raycast, or the pointer would be tested against rectangles from
    // before this frame's changes.
    for (Canvas* canvas : canvases()) canvas->UpdateLayout();
    GameObject* hit = Raycast(state.position);
    UpdateHover(hit);
    // A press whose release never arrived (focus lost, a dropped event) ends here, without a click.
    if (m_bPointerDown && (state.down || (!state.held && !state.up))) Release(hit, false);
    // A state carrying both down and up runs press, movement and release in this one call, so a
    // tap shorter than a frame can still click.
    if (state.down) PressDown(hit);
    if (m_bPointerDown) MoveWhilePressed(hit);
    if (state.up && m_bPointerDown) Release(hit, true);
    DeliverText(state);
}

void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* old = m_kHovered.Get();
    if (old == hit) return;
    m_kHovered = hit;
    const PointerEventData e = MakeEvent(hit);
    // Both walks stop at the first ancestor the two targets share. Moving from a button's label to
    // the button itself sends exit to the label and no enter, since the button is an ancestor of
    // the old target.
    for (GameObject* o = old; o && !IsSelfOrAncestor(o, hit); o = o->parent())
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (GameObject* o = hit; o && !IsSelfOrAncestor(o, old); o = o->parent())
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::PressDown(GameObject* hit) {
    m_bPointerDown = true;
    m_bDragging = false;
    m_bEligibleForClick = true;
    m_kPressPosition = m_kLast.position;

    GameObject* select = FindHandler<ISelectHandler>(hit);
    if (select != m_kSelected.Get()) SetSelectedGameObject(select);

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // A click handler stands in when nothing handles pointer down, so pressTarget is set and the
    // same object can get pointer up. Stored before MakeEvent, which copies it into the event.
    m_kPress = press ? press : click;
    m_kClick = click;
    m_kDrag = FindHandler<IDragHandler>(hit);
    const PointerEventData e = MakeEvent(hit);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::MoveWhilePressed(GameObject* hit) {
    GameObject* drag = m_kDrag.Get();
    if (!drag) return;
    if (!m_bDragging) {
        // With the threshold at 10, a move from (100, 100) to (106, 108) is exactly 10 pixels and
        // starts the drag; OnBeginDrag is then followed by OnDrag in the same call if the pointer
        // moved this frame.
        if ((m_kLast.position - m_kPressPosition).Magnitude() < dragThreshold) return;
        m_bDragging = true;
        const PointerEventData begin = MakeEvent(hit);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        // Dragging a list takes the press away from the button it started on.
        if (GameObject* press = m_kPress.Get(); press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(begin); });
            m_kPress.Reset();
            m_bEligibleForClick = false;
        }
    }
    if (m_kDelta.x == 0 && m_kDelta.y == 0) return;
    const PointerEventData e = MakeEvent(hit);
    Execute<IDragHandler>(m_kDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(GameObject* hit, bool canClick) {
    // Built before the state is cleared, so the handlers still learn the press target and whether
    // a drag was on.
    const PointerEventData e = MakeEvent(hit);
    GameObject* press = m_kPress.Get();
    GameObject* click = m_kClick.Get();
    GameObject* drag = m_kDrag.Get();
    const bool wasDragging = m_bDragging;
    // Compares handlers, not hit targets: pressing a button's label and releasing on its icon can
    // still be a click.
    const bool clicks = canClick && m_bEligibleForClick && click && FindHandler<IPointerClickHandler>(hit) == click;
    m_bPointerDown = false;
    m_bDragging = false;
    m_bEligibleForClick = false;
    m_kPress.Reset();
    m_kClick.Reset();
    m_kDrag.Reset();

    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (clicks) Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (wasDragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::DeliverText(const PointerState& state) {
    GameObject* selected = m_kSelected.Get();
    // A selected object that was switched off loses focus without OnDeselect, since Execute skips
    // inactive components.
    if (selected && !selected->activeInHierarchy()) {
        m_kSelected.Reset();
        return;
    }
    if (!selected || (state.typedText.empty() && !state.backspace && !state.enter)) return;
    Execute<ITextInputHandler>(selected, [&](ITextInputHandler& h) { h.OnTextInput(state); });
}

}  // namespace vornith::engine::ui
