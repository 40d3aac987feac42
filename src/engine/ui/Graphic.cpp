/*
 * Keeps one graphic per UI object: Awake claims the graphic slot of the object's RectTransform,
 * where raycasts find it, and OnDestroy gives it up.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

RectTransform& Graphic::rectTransform() const { return RectTransform::Require(gameObject()); }

void Graphic::Awake() {
    RectTransform& rt = RectTransform::Require(gameObject());
    // The first graphic to awake keeps the slot; a repeated Awake of the same one passes.
    if (rt.m_pGraphic && rt.m_pGraphic != this) {
        LogError("UI object " + gameObject().name() + " already has a graphic; the second one is not drawn");
        return;
    }
    rt.m_pGraphic = this;
}

void Graphic::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pGraphic, this);
}

}  // namespace vornith::engine::ui
