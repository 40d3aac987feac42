/*
 * Runs a one-shot timer that Init starts and Update ends by switching the object off.
 */
#include "effects/DeactivateAfter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vornith {

void DeactivateAfter::Init(float fTime) {
    m_fStartTime = world().time().time;
    m_fDeactivateTime = fTime;
}

void DeactivateAfter::Update() {
    if (!IsArmed() || world().time().time - m_fStartTime <= m_fDeactivateTime) return;
    // Disarmed first, so the object can be switched on again without Init and stay on.
    m_fDeactivateTime = -1.0f;
    gameObject().SetActive(false);
}

}  // namespace vornith
