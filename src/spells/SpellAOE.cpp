/*
 * Spells that lie on the ground find the heroes they touch and report them to the match. A
 * one-shot area is set up and tested within the same Init call, by a sphere query; a lasting one
 * only stores its data in InitPermanent and then waits for trigger contacts. Both paths share the
 * same target check and send a hit only when this client reports for the caster.
 */
#include "spells/SpellAOE.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hero/Hero.h"
#include "net/EnumNames.h"
#include "spells/SpellTargets.h"

namespace vornith {

// CheckHits reads m_pSkill, the position flag and the field link, so it has to come last. The
// skill is kept by pointer and must outlive the area.
void SpellAOE::Init(const Skill& kSkill, Hero& kCaster, bool bForceCasterPosition, SpellFieldLink kField) {
    m_eSkillType = kSkill.SkillType;
    m_pSkill = &kSkill;
    m_pCaster = &kCaster;
    m_forceLocalPositionsForCheck = bForceCasterPosition;
    m_kField = kField;
    is_permanent = false;
    engine::Log("SpellAOE " + gameObject().name() + " " + EnumText(m_eSkillType) + " " + kCaster.Nickname);
    CheckHits(kCaster, kSkill.SkillRangeAOE);
}

void SpellAOE::InitPermanent(float fActivationDelay, const Skill& kSkill, Hero& kCaster, bool bUseTrigger,
                             SpellFieldLink kField) {
    is_permanent = true;
    m_kHits.clear();
    m_fActivationDelay = fActivationDelay;
    m_eSkillType = kSkill.SkillType;
    m_pSkill = &kSkill;
    m_pCaster = &kCaster;
    use_trigger = bUseTrigger;
    m_forceLocalPositionsForCheck = false;
    m_kField = kField;
    m_fActiveStart = world().time().time;
}

// With no physics service nothing is tested.
void SpellAOE::CheckHits(Hero& kCaster, float fRadius) {
    // A skillshot area lies where it was aimed: the local player's aimed point for its own casts, the chosen
    // point for a bot's.
    const bool bAimed = m_pSkill && m_pSkill->SkillshotType != Skill::SkillShotTypes::None;
    const engine::Vector3 centre =
        bAimed && !m_forceLocalPositionsForCheck ? transform().position() : kCaster.transform().position();
    if (!world().HasService<engine::Physics>()) return;
    SpellField* field = m_kField.Get();
    const bool bReports = field && SpellTargets::ReportsFor(kCaster);
    // A hero with several colliders in the sphere turns up several times; the set lets only the
    // first one count.
    std::unordered_set<const Hero*> reported;
    for (engine::Collider* collider : world().GetService<engine::Physics>().OverlapSphere(centre, fRadius)) {
        Hero* hero = SpellTargets::HeroOf(*collider);
        if (!hero || !SpellTargets::CanHit(m_eSkillType, kCaster, *hero) || !reported.insert(hero).second) continue;
        engine::Log("hitted with " + EnumText(m_eSkillType) + " " + hero->Nickname);
        if (bReports) field->SendSkillHit(m_eSkillType, *hero, kCaster);
    }
}

// With a start at 10 s and a delay of 1.5 s, contacts count from 11.5 s on.
void SpellAOE::OnTriggerStay(engine::Collider& kOther) {
    if (!is_permanent || !use_trigger || world().time().time - m_fActiveStart < m_fActivationDelay) return;
    Hero* caster = m_pCaster.Get();
    Hero* hero = SpellTargets::HeroOf(kOther);
    if (!caster || !hero || !SpellTargets::CanHit(m_eSkillType, *caster, *hero)) return;
    // Marked only after the checks above, so a hero standing inside during the delay can still be
    // hit once it ends.
    if (!m_kHits.emplace(hero->HeroID, true).second) return;
    engine::Log("entered area with " + EnumText(m_eSkillType) + " " + hero->Nickname);
    SpellField* field = m_kField.Get();
    if (field && SpellTargets::ReportsFor(*caster)) field->SendSkillHit(m_eSkillType, *hero, *caster);
}

}  // namespace vornith
