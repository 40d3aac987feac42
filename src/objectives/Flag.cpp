/*
 * Turns a qualifying touch into a report carrying the hero's HeroID.
 */
#include "objectives/Flag.h"

#include "engine/core/GameObject.h"
#include "hero/Hero.h"

namespace vornith {

void Flag::OnTriggerEnter(engine::Collider& kOther) {
    Hero* hero = objectives::HeroOf(kOther);
    ObjectiveField* field = m_kField.Get();
    // The null checks come first because the later tests dereference hero and field.
    if (!hero || !field || hero->IsDead() || hero->HasFlag || !field->ReportsFor(*hero)) return;
    field->SendFlagTaken(hero->HeroID);
    gameObject().SetActive(false);
}

}  // namespace vornith
