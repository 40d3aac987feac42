/*
 * Registers the group in its object's RectTransform on Awake and gives the slot up on destruction,
 * for hit tests to read.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

void CanvasGroup::Awake() { AttachPart(RectTransform::Require(gameObject()).m_pCanvasGroup, this); }

void CanvasGroup::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pCanvasGroup, this);
}

}  // namespace vornith::engine::ui
