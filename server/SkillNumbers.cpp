#include "server/SkillNumbers.h"

#include <algorithm>

namespace vornith::server {

namespace {

// The client's base spell power is "pwxlv" plus this.
constexpr double BASE_SPELL_POWER = 48.0;
// Player levels beyond this count as this one.
constexpr int32_t MAX_PLAYER_LEVEL = 1000;
// Damage and healing amounts stay well inside 32 bits.
constexpr double MAX_AMOUNT = 1e8;

}  // namespace

double SkillNumbers::Stat(const SkillRecord& kSkill, SkillStatTypes eType, int32_t iSkillLevel) const {
    const SkillStatRecord* stat = kSkill.FindStat(eType);
    if (!stat) return 0.0;
    // The client holds its configuration as floats; the same precision gives the same totals.
    const auto increase = static_cast<float>(m_kConfig.Number(stat->IncreaseTag));
    return SkillStatAtLevel(eType, stat->Base, increase, stat->PercentageOfBase, iSkillLevel).Total;
}

float SkillNumbers::Cooldown(const SkillRecord& kSkill, int32_t iSkillLevel) const {
    return static_cast<float>(std::max(Stat(kSkill, SkillStatTypes::Cooldown, iSkillLevel), 0.0));
}

float SkillNumbers::CastTime(const SkillRecord& kSkill, int32_t iSkillLevel) const {
    return static_cast<float>(std::max(Stat(kSkill, SkillStatTypes::CastTime, iSkillLevel), 0.0));
}

double SkillNumbers::PowerScale(int32_t iPlayerLevel) const {
    const double perLevel = std::max(m_kConfig.Number("pwxlv"), 0.0);
    const double base = perLevel + BASE_SPELL_POWER;
    const int32_t level = std::clamp(iPlayerLevel, 1, MAX_PLAYER_LEVEL);
    return (base + perLevel * (level - 1)) / base;
}

int32_t SkillNumbers::Amount(const SkillRecord& kSkill, SkillStatTypes eType, int32_t iSkillLevel,
                             int32_t iPlayerLevel) const {
    const double amount = Stat(kSkill, eType, iSkillLevel) * PowerScale(iPlayerLevel);
    return static_cast<int32_t>(std::clamp(RoundHalfEven(amount), 0.0, MAX_AMOUNT));
}

}  // namespace vornith::server
