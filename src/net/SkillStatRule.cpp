/*
 * Works out what a skill stat is worth at a level and holds the name table for the stat types.
 * SkillStatAtLevel clamps the level, replays the growth level by level, and returns the total with
 * the step to the next level. In percentage mode RoundHalfEven rounds each growth before the next
 * one builds on it, so a single power of the percentage would give different numbers.
 */
#include "net/SkillStatRule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vornith {

namespace {

using ST = SkillStatTypes;

// Rows follow the enum's numbers, 0 to 51. The count is spelled out, so another type needs both a
// row here and a larger count.
constexpr std::array<EnumEntry<ST>, 52> STAT_TYPE_NAMES{{
    {ST::Damage, "Damage"},
    {ST::CriticalHitChance, "CriticalHitChance"},
    {ST::CriticalDamage, "CriticalDamage"},
    {ST::FreezeChance, "FreezeChance"},
    {ST::FreezeDuration, "FreezeDuration"},
    {ST::Duration, "Duration"},
    {ST::Healing, "Healing"},
    {ST::Cooldown, "Cooldown"},
    {ST::CastTime, "CastTime"},
    {ST::Range, "Range"},
    {ST::StunDuration, "StunDuration"},
    {ST::StunChance, "StunChance"},
    {ST::SpellType_Cast, "SpellType_Cast"},
    {ST::SpellType_Instant, "SpellType_Instant"},
    {ST::SpellType_AOE, "SpellType_AOE"},
    {ST::SpellType_Buff, "SpellType_Buff"},
    {ST::SpellType_Debuff, "SpellType_Debuff"},
    {ST::SpellType_CC, "SpellType_CC"},
    {ST::DamageIncrease, "DamageIncrease"},
    {ST::ExtraCriticalChance, "ExtraCriticalChance"},
    {ST::CriticalChanceIncrease, "CriticalChanceIncrease"},
    {ST::CritDamageIncrease, "CritDamageIncrease"},
    {ST::ExtraCritDamage, "ExtraCritDamage"},
    {ST::HealingPerSecond, "HealingPerSecond"},
    {ST::HealingPower, "HealingPower"},
    {ST::AbsorbAmount, "AbsorbAmount"},
    {ST::ExtraMovementSpeed, "ExtraMovementSpeed"},
    {ST::ExtraDamagePerMana, "ExtraDamagePerMana"},
    {ST::DamagePerSecond, "DamagePerSecond"},
    {ST::DrainedMana, "DrainedMana"},
    {ST::DamagePerCharge, "DamagePerCharge"},
    {ST::FrostDamageIncrease, "FrostDamageIncrease"},
    {ST::FireDamageIncrease, "FireDamageIncrease"},
    {ST::ShadowDamageIncrease, "ShadowDamageIncrease"},
    {ST::HolyDamageIncrease, "HolyDamageIncrease"},
    {ST::NatureDamageIncrease, "NatureDamageIncrease"},
    {ST::FireResistance, "FireResistance"},
    {ST::FrostResistance, "FrostResistance"},
    {ST::ShadowResistance, "ShadowResistance"},
    {ST::HolyResistance, "HolyResistance"},
    {ST::NatureResistance, "NatureResistance"},
    {ST::Chance, "Chance"},
    {ST::DrainAmount, "DrainAmount"},
    {ST::CooldownReduction, "CooldownReduction"},
    {ST::DamageReduction, "DamageReduction"},
    {ST::ExtraHealth, "ExtraHealth"},
    {ST::HealingIncrease, "HealingIncrease"},
    {ST::ManaCostReduction, "ManaCostReduction"},
    {ST::CastTimeReduction, "CastTimeReduction"},
    {ST::SpellpowerIncrease, "SpellpowerIncrease"},
    {ST::ShatterDamage, "ShatterDamage"},
    {ST::HealthCost, "HealthCost"},
}};

constexpr double PERCENT = 0.01;

}  // namespace

std::span<const EnumEntry<ST>> EnumInfo<ST>::Entries() { return STAT_TYPE_NAMES; }

double RoundHalfEven(double fValue) {
    if (!std::isfinite(fValue)) return fValue;
    const double lower = std::floor(fValue);
    const double fraction = fValue - lower;
    if (fraction > 0.5) return lower + 1.0;
    if (fraction < 0.5) return lower;
    // Only an exact half gets here: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and gives 4, -2.5
    // has lower -3 and gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

SkillStatLevel SkillStatAtLevel(SkillStatTypes eType, float fBase, float fIncrease, bool bPercentageOfBase,
                                int32_t iLevel) {
    const double base = fBase;
    const double config = fIncrease;
    // Level 0 or below becomes 1, where the loop adds nothing and the total is the base; the upper
    // bound holds the loop to 999 rounds.
    const int32_t level = std::clamp(iLevel, 1, MAX_SKILL_STAT_LEVEL);
    double step = bPercentageOfBase ? RoundHalfEven(config * base * PERCENT) : config;
    double sum = 0.0;
    double value = base;
    for (int32_t i = 1; i < level; ++i) {
        if (bPercentageOfBase) {
            // Base 100 with 10 percent at level 3 grows by 10, then by 11 (from 110), so sum ends
            // at 21.
            const double growth = RoundHalfEven(value * config * PERCENT);
            value += growth;
            sum += growth;
        } else {
            sum += step;
        }
    }
    double total = base + sum;
    // Must come before the cooldown line, because it needs the grown total: 121 in the example
    // gives step 12. A cooldown then returns 79 with step 12, and level 4 indeed gives 67.
    if (bPercentageOfBase) step = RoundHalfEven(config * total * PERCENT);
    if (eType == SkillStatTypes::Cooldown) total = base - sum;
    return {total, step};
}

}  // namespace vornith
