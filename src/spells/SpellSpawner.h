#pragma once

#include <string_view>
#include <vector>

#include "audio/SoundName.h"
#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "spells/SpellField.h"

namespace vornith {

class Hero;

// What a released spell puts on the field, on every client: its cast sound, its projectiles (one unit above the
// release point) or its area (at the point), or a hit reported at once on the caster's target. Also the areas and
// bolts that SKILL_HIT and the statuses start: the ice barrier's frost nova and the Incinerate and Thunderbolt bolts.
class SpellSpawner {
public:
    // Lasting areas start hitting this long after they appear.
    static constexpr float LASTING_AREA_DELAY = 1.0f;
    static constexpr float PROJECTILE_HEIGHT = 1.0f;
    static constexpr float BOLT_HEIGHT = 1.0f;
    // The sounds spells make as they are released.
    static std::vector<SoundName> Sounds();

    // Every effect a release, a frost nova burst or a bolt shows, by name; some more than once.
    static std::vector<std::string_view> EffectNames();

    // kOwner is the component whose life bounds kField's.
    SpellSpawner(SpellField& kField, engine::Component& kOwner);

    // kSkill released by kCaster at kPosition: kTarget is the release's target, kDirection the aimed direction
    // (the unit vector from the aimed point to the caster) that directional skillshots fly against.
    void Spawn(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
               engine::Vector3 kDirection);
    // A frost nova around kOwner, reported as FROST_NOVA by kOwner's client.
    void AddFrostNovaBurst(Hero& kOwner);
    // The Incinerate or Thunderbolt bolt from above kFrom to kTo; other skills have none.
    void LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo);

private:
    void AddProjectiles(const char* szEffect, int iCount, Hero& kCaster, const Skill& kSkill, Hero* pTarget,
                        engine::Vector3 kAt, engine::Vector3 kDirection);
    void AddOneShotArea(const char* szEffect, Hero& kCaster, const Skill& kReported, bool bForceCasterPosition,
                        engine::Vector3 kAt);
    void AddLastingArea(const char* szEffect, Hero& kCaster, const Skill& kSkill, engine::Vector3 kAt);
    void ReportAtOnce(Hero& kCaster, SkillTypes eSkill);

    SpellField& m_kField;
    engine::Component& m_kOwner;
};

}  // namespace vornith
