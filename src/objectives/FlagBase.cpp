/*
 * Filters touches on a team's base down to captures and hands the carrier's HeroID to the match.
 */
#include "objectives/FlagBase.h"

#include "hero/Hero.h"

namespace vornith {

FlagBase::FlagBase(PlayerTeams eTeam) : Team(eTeam) {}

void FlagBase::OnTriggerEnter(engine::Collider& kOther) {
    Hero* hero = objectives::HeroOf(kOther);
    ObjectiveField* field = m_kField.Get();
    if (!hero || !field || hero->IsDead() || !hero->HasFlag || hero->GetTeam() != Team || !field->ReportsFor(*hero))
        return;
    // HasFlag is not cleared here, so entering again before it changes can send another report.
    field->SendFlagCaptured(hero->HeroID);
}

}  // namespace vornith
