#pragma once

#include "engine/core/Math.h"
#include "engine/ui/PointerState.h"

namespace vornith::engine {
class GameObject;
}

namespace vornith::engine::ui {

// What a pointer handler learns about the event. Positions are screen pixels, y down.
struct PointerEventData {
    Vector2 position;
    // Movement since the previous pointer event.
    Vector2 delta;
    Vector2 pressPosition;
    // The raycast target under the pointer (may be a child of the receiver); nullptr over nothing.
    GameObject* hit = nullptr;
    // The object that received the pointer down of this press, if any.
    GameObject* pressTarget = nullptr;
    bool dragging = false;
};

// A component receives an event by deriving from its interface. The event system sends each event
// to the nearest object, from the hit target up through its parents, that has an active and enabled
// component with the interface, and calls every such component of that object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Sent to the object that received the pointer down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// Sent when the pointer goes down and up over the same handler and no drag started in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Sent to every object from the hovered target up to the first ancestor shared with the old target.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

// Drags go to the nearest IDragHandler from the pressed target up; they begin once the pointer has
// moved the drag threshold from where it went down.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// Keyboard focus: a press selects the nearest ISelectHandler above the hit target and deselects
// the previous one.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

// The selected object receives each frame's typed text and editing keys.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const PointerState& input) = 0;
};

}  // namespace vornith::engine::ui
