/*
 * Registers the element in a slot on its object's RectTransform, where layout code reads it, and
 * withdraws it on destruction.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

void LayoutElement::Awake() { AttachPart(RectTransform::Require(gameObject()).m_pLayoutElement, this); }

void LayoutElement::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pLayoutElement, this);
}

}  // namespace vornith::engine::ui
