/*
 * Each frame a bolt moves towards a point above its target's position, then follows it or switches
 * off as the subclass decides.
 */
#include "spells/SpellBolt.h"

#include "engine/core/World.h"

namespace vornith {

// Clearing the arrival flag lets a bolt that is used again fly its whole way instead of jumping to
// the new target.
void SpellBolt::SetTarget(engine::GameObject* pTarget) {
    m_pTarget = pTarget;
    m_bArrived = false;
}

void SpellBolt::Update() {
    const engine::GameObject* target = m_pTarget.Get();
    if (!target) {
        gameObject().SetActive(false);
        return;
    }
    const engine::Vector3 aim = target->transform().position() + engine::Vector3::up() * AIM_HEIGHT;
    if (m_bArrived) {
        transform().SetPosition(aim);
        return;
    }
    const engine::Vector3 at =
        engine::Vector3::MoveTowards(transform().position(), aim, SPEED * world().time().deltaTime);
    transform().SetPosition(at);
    if (engine::Vector3::Distance(at, aim) > ARRIVED) return;
    if (!StaysOnArrival()) {
        gameObject().SetActive(false);
        return;
    }
    m_bArrived = true;
}

}  // namespace vornith
