#pragma once

#include <cstdint>

#include "net/SkillStatRule.h"
#include "server/ConfigTable.h"
#include "server/Content.h"

namespace vornith::server {

// A skill's numbers at a skill level, exactly as the spell screens show them, and the player level's spell power
// that damage and healing scale with.
class SkillNumbers {
public:
    explicit SkillNumbers(const ConfigTable& kConfig) : m_kConfig(kConfig) {}

    // The stat's total at the level; 0 when the skill has no such stat.
    double Stat(const SkillRecord& kSkill, SkillStatTypes eType, int32_t iSkillLevel) const;
    bool Has(const SkillRecord& kSkill, SkillStatTypes eType) const { return kSkill.FindStat(eType) != nullptr; }
    // Seconds, never negative.
    float Cooldown(const SkillRecord& kSkill, int32_t iSkillLevel) const;
    float CastTime(const SkillRecord& kSkill, int32_t iSkillLevel) const;
    // Spell power at a player level over spell power at level 1 ("pwxlv" + 48 at level 1, "pwxlv" more a level).
    double PowerScale(int32_t iPlayerLevel) const;
    // A stat's amount of damage or healing at both levels, rounded to a whole number as the screens round.
    int32_t Amount(const SkillRecord& kSkill, SkillStatTypes eType, int32_t iSkillLevel, int32_t iPlayerLevel) const;

private:
    const ConfigTable& m_kConfig;
};

}  // namespace vornith::server
