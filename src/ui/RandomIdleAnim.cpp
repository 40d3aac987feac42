/*
 * Waits out a random stretch of game time, then starts the next wait and fades to a random state.
 */
#include "ui/RandomIdleAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "session/GameUtils.h"

namespace vornith {

void RandomIdleAnim::DrawTimeout() {
    m_fStartTime = world().time().time;
    m_fTimeout = world().GetService<engine::Random>().Range(MinTime, MaxTime);
}

void RandomIdleAnim::Awake() {
    m_pAnim = gameObject().GetComponent<engine::Animator>();
    DrawTimeout();
}

void RandomIdleAnim::Update() {
    if (world().time().time - m_fStartTime <= m_fTimeout) return;
    // Drawn before the fade, so the wait restarts even when there is no animator or no state to
    // play.
    DrawTimeout();
    const std::string* state = GameUtils::Random(world().GetService<engine::Random>(), AnimNames);
    if (m_pAnim && state) m_pAnim->CrossFade(*state, CROSS_FADE);
}

}  // namespace vornith
