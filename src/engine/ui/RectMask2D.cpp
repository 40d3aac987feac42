/*
 * Registers the mask in its object's RectTransform, adding one if missing; on destruction it
 * empties the slot only if it holds this mask.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

void RectMask2D::Awake() { AttachPart(RectTransform::Require(gameObject()).m_pMask, this); }

void RectMask2D::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pMask, this);
}

}  // namespace vornith::engine::ui
