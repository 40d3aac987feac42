#pragma once

#include <cstdint>

#include "net/WireEnums.h"

namespace vornith::server {

// How the client delivers each released spell, and so which hit reports the server can expect of it.
namespace delivery {

// Projectiles one release spawns; 0 for spells without projectiles.
constexpr int32_t Projectiles(SkillTypes eSkill) {
    switch (eSkill) {
        case SkillTypes::MAGIC_MISSILE: return 2;
        case SkillTypes::LAVA_LASH: return 3;
        case SkillTypes::FIREBOLT:
        case SkillTypes::FROSTBOLT:
        case SkillTypes::ICE_LANCE:
        case SkillTypes::SHADOWBOLT:
        case SkillTypes::CHAOS_BOLT:
        case SkillTypes::BOLT_OF_LIGHT:
        case SkillTypes::FROST_BLAST: return 1;
        default: return 0;
    }
}

// Areas report every hero they cover, once each.
constexpr bool IsArea(SkillTypes eSkill) {
    return eSkill == SkillTypes::FROST_NOVA || eSkill == SkillTypes::TOTEM || eSkill == SkillTypes::UNSTABLE_CHARGE ||
           eSkill == SkillTypes::RING_OF_FROST;
}

// Reported at release, on the caster's target.
constexpr bool IsAtOnce(SkillTypes eSkill) {
    return eSkill == SkillTypes::POLYMORPH || eSkill == SkillTypes::FLASH_OF_LIGHT || eSkill == SkillTypes::FEAR;
}

// The rest the client neither spawns nor reports: the server resolves them at release.
constexpr bool ClientReports(SkillTypes eSkill) {
    return Projectiles(eSkill) > 0 || IsArea(eSkill) || IsAtOnce(eSkill);
}

// The skill clients report an area's hits as (a totem's frost is a frost nova to them).
constexpr SkillTypes ReportedAs(SkillTypes eSkill) {
    return eSkill == SkillTypes::TOTEM ? SkillTypes::FROST_NOVA : eSkill;
}

}  // namespace delivery

}  // namespace vornith::server
