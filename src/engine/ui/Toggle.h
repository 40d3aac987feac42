#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace vornith::engine::ui {

// An on/off switch (sound, music). A click flips it; `graphic` (the check mark) is drawn only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return m_bIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;
    void OnEnable() override;

private:
    void ShowGraphic();

    bool m_bIsOn = false;
};

}  // namespace vornith::engine::ui
