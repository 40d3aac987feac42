/*
 * Flips a stored state on clicks while interactable and mirrors it in the graphic's enabled flag.
 */
#include "engine/ui/Toggle.h"

namespace vornith::engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == m_bIsOn) return;
    // State and graphic are settled before listeners run.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_bIsOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_bIsOn);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_bIsOn);
}

}  // namespace vornith::engine::ui
