/*
 * Publishes the fitter through its object's RectTransform from Awake until destruction, so that
 * layout groups can ask whether a child sizes itself.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

void ContentSizeFitter::Awake() { AttachPart(RectTransform::Require(gameObject()).m_pSizeFitter, this); }

void ContentSizeFitter::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) DetachPart(rt->m_pSizeFitter, this);
}

}  // namespace vornith::engine::ui
