/*
 * Turns a pointer click into onClick, ignoring it while not interactable.
 */
#include "engine/ui/Button.h"

namespace vornith::engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace vornith::engine::ui
