#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerState.h"

namespace vornith::engine::ui {

class Canvas;

// Sends the pointer to the UI. Each frame, in FramePhase::Input, it reads one PointerState from the
// source the app sets (install it after the input service, whose Input hook must run first), lays out
// the canvases and delivers pointer down, up, click, enter/exit and drag (begin, drag, end) to the
// top-most raycast target under the pointer: the one drawn last, i.e. the higher canvas sort order,
// the later sibling, the deeper child. Inactive objects, disabled graphics, graphics without
// raycastTarget, subtrees under a CanvasGroup that does not block raycasts and the parts of children
// clipped by a RectMask2D are never hit. Handlers run inside the Input phase, before Update.
class EventSystem final : public Service {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    using PointerSource = std::function<PointerState()>;
    void SetPointerSource(PointerSource source) { m_fnSource = std::move(source); }
    // Delivers one pointer state at once, outside the frame loop (tests, bots).
    void InjectPointer(const PointerState& state) { Process(state); }

    // Pixels the pointer must travel from where it went down before a drag begins.
    float dragThreshold = 10;

    // The top-most raycast target under a screen point; nullptr over nothing.
    GameObject* Raycast(Vector2 screenPoint);
    // Whether the pointer, at its last known position, is over a raycast target.
    bool IsPointerOverGameObject() const { return static_cast<bool>(m_kHovered); }
    GameObject* hovered() const { return m_kHovered.Get(); }
    // The object holding the current press (it will get pointer up), if any.
    GameObject* pressTarget() const { return m_kPress.Get(); }
    bool isDragging() const { return m_bDragging; }
    const PointerState& lastPointer() const { return m_kLast; }

    GameObject* currentSelectedGameObject() const { return m_kSelected.Get(); }
    // Moves keyboard focus: OnDeselect to the old object, OnSelect to the new one.
    void SetSelectedGameObject(GameObject* object);

    // Root canvases in draw order (sort order, then creation).
    const std::vector<Canvas*>& canvases();
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    // The nearest object, from `from` up through its parents, with an active and enabled component
    // implementing H.
    template <class H>
    static GameObject* FindHandler(GameObject* from) {
        for (GameObject* o = from; o; o = o->parent())
            if (HasHandler<H>(*o)) return o;
        return nullptr;
    }

    template <class H>
    static bool HasHandler(const GameObject& object) {
        for (const auto& c : object.components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // Calls fn on every active and enabled component of target implementing H. A handler may add
    // components or switch objects off meanwhile.
    template <class H, class Fn>
    static void Execute(GameObject* target, Fn&& fn) {
        if (!target) return;
        Handle<GameObject> alive(target);
        for (size_t i = 0; alive && i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (H* handler = dynamic_cast<H*>(c)) fn(*handler);
        }
    }

private:
    void Process(const PointerState& state);
    PointerEventData MakeEvent(GameObject* hit) const;
    void UpdateHover(GameObject* hit);
    void PressDown(GameObject* hit);
    void MoveWhilePressed(GameObject* hit);
    void Release(GameObject* hit, bool canClick);
    void DeliverText(const PointerState& state);

    World& m_kWorld;
    int m_iHookId = 0;
    PointerSource m_fnSource;
    std::vector<Canvas*> m_kCanvases;

    PointerState m_kLast;
    Vector2 m_kDelta;
    Vector2 m_kPressPosition;
    bool m_bPointerDown = false;
    bool m_bDragging = false;
    bool m_bEligibleForClick = false;
    Handle<GameObject> m_kHovered;
    Handle<GameObject> m_kPress;
    Handle<GameObject> m_kClick;
    Handle<GameObject> m_kDrag;
    Handle<GameObject> m_kSelected;
};

}  // namespace vornith::engine::ui
