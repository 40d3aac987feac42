#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Signal.h"

namespace vornith::engine::ui {

// Pointer events of its object as signals, for code that hooks events of an object it does not own
// (press feedback on a button, "finger on the list" for auto-scrolling). Having listeners or not, the
// object counts as a handler of each event, so it catches presses and drags aimed at it.
class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    Signal<const PointerEventData&> onPointerDown;
    Signal<const PointerEventData&> onPointerUp;
    Signal<const PointerEventData&> onPointerClick;
    Signal<const PointerEventData&> onPointerEnter;
    Signal<const PointerEventData&> onPointerExit;
    Signal<const PointerEventData&> onBeginDrag;
    Signal<const PointerEventData&> onDrag;
    Signal<const PointerEventData&> onEndDrag;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace vornith::engine::ui
