#pragma once

#include <unordered_map>

#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "spells/SpellField.h"

namespace vornith {

class Hero;

// A spell on the ground. A one-shot area tests once, at its release, for the enemies inside its radius; a lasting
// area hits each enemy that stands in its trigger once, after an activation delay. The caster's client reports.
class SpellAOE : public engine::Component {
public:
    // The one-shot test: kSkill's SkillRangeAOE around the caster, or around the area itself for a skillshot
    // unless bForceCasterPosition.
    void Init(const Skill& kSkill, Hero& kCaster, bool bForceCasterPosition, SpellFieldLink kField);
    // A lasting area: hits from fActivationDelay seconds on, through its trigger when bUseTrigger.
    void InitPermanent(float fActivationDelay, const Skill& kSkill, Hero& kCaster, bool bUseTrigger,
                       SpellFieldLink kField);
    void CheckHits(Hero& kCaster, float fRadius);
    // Areas leave no impact of their own.
    void OnImpact() {}

    SkillTypes m_eSkillType = SkillTypes::FROST_NOVA;
    engine::Handle<Hero> m_pCaster;
    bool m_forceLocalPositionsForCheck = false;
    std::unordered_map<int, bool> m_kHits;
    float m_fActivationDelay = 0.0f;
    float m_fActiveStart = 0.0f;
    bool is_permanent = false;
    bool use_trigger = false;

    void OnTriggerStay(engine::Collider& kOther) override;

private:
    const Skill* m_pSkill = nullptr;
    SpellFieldLink m_kField;
};

}  // namespace vornith
