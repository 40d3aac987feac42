#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace vornith::engine::ui {

// A pressable widget: onClick runs when a press goes down and up on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace vornith::engine::ui
