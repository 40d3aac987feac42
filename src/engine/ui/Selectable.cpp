/*
 * Keeps the press and hover flags that pointer events set, and decides from the widget and its
 * ancestors whether it may be used. Awake registers it with its RectTransform and OnDestroy
 * withdraws it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the widget's own object; objects without a RectTransform or group are passed over,
    // and one enabled group that forbids interaction is enough.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        const RectTransform* rt = RectTransform::Of(*o);
        const CanvasGroup* group = rt ? rt->canvasGroup() : nullptr;
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) m_bPointerDown = true;
}

// Clears without asking IsInteractable, so a widget disabled during a press does not stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) { m_bPointerDown = false; }

void Selectable::OnPointerEnter(const PointerEventData&) { m_bPointerInside = true; }

void Selectable::OnPointerExit(const PointerEventData&) { m_bPointerInside = false; }

void Selectable::Awake() {
    RectTransform& rt = RectTransform::Require(gameObject());
    AttachPart(rt.m_pSelectable, this);
    if (!targetGraphic) targetGraphic = rt.graphic();
}

void Selectable::OnDisable() {
    m_bPointerDown = false;
    m_bPointerInside = false;
}

void Selectable::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pSelectable, this);
}

}  // namespace vornith::engine::ui
