#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace vornith::engine::ui {

// Base of the widgets a player presses. Tracks press and hover, and gives the look of the state:
// pressed draws targetGraphic darker and the widget smaller about its pivot (drawing only: hit tests
// keep the full rectangle, so a press near the edge still clicks); not interactable draws the whole
// widget at disabledAlpha.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    float pressedScale = 0.96f;
    // Multiplies targetGraphic's colour while pressed.
    Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    float disabledAlpha = 0.45f;

    // Interactable, active and enabled, and no CanvasGroup above forbids interaction.
    bool IsInteractable() const;
    bool isPressed() const { return isPointerHeld() && IsInteractable(); }
    // Pressed and over the widget, whether or not it is interactable.
    bool isPointerHeld() const { return m_bPointerDown && m_bPointerInside; }
    bool isPointerInside() const { return m_bPointerInside; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_bPointerDown = false;
    bool m_bPointerInside = false;
};

}  // namespace vornith::engine::ui
