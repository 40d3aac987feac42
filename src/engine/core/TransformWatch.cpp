#include "engine/core/TransformWatch.h"

#include "engine/core/GameObject.h"

namespace vornith::engine {

bool TransformWatch::Changed(const Transform& kTransform) {
    bool bChanged = false;
    int iDepth = 0;
    // Up through the objects, whose links are inline, rather than through Transform::parent().
    for (const GameObject* pObject = &kTransform.gameObject(); pObject; pObject = pObject->parent(), ++iDepth) {
        const Transform* pLevel = &pObject->transform();
        if (iDepth == DEPTH) {
            m_iDepth = 0;
            return true;
        }
        Level& kKept = m_kLevels[static_cast<size_t>(iDepth)];
        // Float comparison: a NaN never matches, so a pose with one is always worked out afresh.
        if (iDepth < m_iDepth && kKept.m_pTransform == pLevel && kKept.m_kPosition == pLevel->localPosition &&
            kKept.m_kRotation == pLevel->localRotation && kKept.m_kScale == pLevel->localScale)
            continue;
        bChanged = true;
        kKept = {pLevel, pLevel->localPosition, pLevel->localRotation, pLevel->localScale};
    }
    bChanged |= iDepth != m_iDepth;
    m_iDepth = iDepth;
    return bChanged;
}

}  // namespace vornith::engine
