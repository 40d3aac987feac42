#pragma once

#include <cstdint>

#include "net/EnumNames.h"

namespace vornith {

// What a number of a spell or talent stands for; authored content names them.
enum class SkillStatTypes : int32_t {
    Damage = 0,
    CriticalHitChance = 1,
    CriticalDamage = 2,
    FreezeChance = 3,
    FreezeDuration = 4,
    Duration = 5,
    Healing = 6,
    Cooldown = 7,
    CastTime = 8,
    Range = 9,
    StunDuration = 10,
    StunChance = 11,
    SpellType_Cast = 12,
    SpellType_Instant = 13,
    SpellType_AOE = 14,
    SpellType_Buff = 15,
    SpellType_Debuff = 16,
    SpellType_CC = 17,
    DamageIncrease = 18,
    ExtraCriticalChance = 19,
    CriticalChanceIncrease = 20,
    CritDamageIncrease = 21,
    ExtraCritDamage = 22,
    HealingPerSecond = 23,
    HealingPower = 24,
    AbsorbAmount = 25,
    ExtraMovementSpeed = 26,
    ExtraDamagePerMana = 27,
    DamagePerSecond = 28,
    DrainedMana = 29,
    DamagePerCharge = 30,
    FrostDamageIncrease = 31,
    FireDamageIncrease = 32,
    ShadowDamageIncrease = 33,
    HolyDamageIncrease = 34,
    NatureDamageIncrease = 35,
    FireResistance = 36,
    FrostResistance = 37,
    ShadowResistance = 38,
    HolyResistance = 39,
    NatureResistance = 40,
    Chance = 41,
    DrainAmount = 42,
    CooldownReduction = 43,
    DamageReduction = 44,
    ExtraHealth = 45,
    HealingIncrease = 46,
    ManaCostReduction = 47,
    CastTimeReduction = 48,
    SpellpowerIncrease = 49,
    ShatterDamage = 50,
    HealthCost = 51,
};

template <>
struct EnumInfo<SkillStatTypes> {
    static std::span<const EnumEntry<SkillStatTypes>> Entries();
};

// A stat at a skill level: the total the spell screens show and the server applies, and the step the next level
// adds (the screens show it beside the total).
struct SkillStatLevel {
    double Total = 0.0;
    double Step = 0.0;
};

// Levels beyond this count as this one: levels come from outside, and the growth compounds.
inline constexpr int32_t MAX_SKILL_STAT_LEVEL = 1000;

// To the nearest whole number, halves to the even neighbour, whatever the floating-point rounding mode.
double RoundHalfEven(double fValue);

// The one rule both sides use for a stat's value at a level (level 1 and below give the base). fIncrease is the
// configuration value the stat's increase tag names; with bPercentageOfBase it is a percentage and the growth
// compounds, each level adding the rounded percentage of the value before it. Cooldowns shrink instead of grow.
// The inputs are floats because the client holds the base and the configuration as floats; the server passes the
// same precision so that both compute the same numbers.
SkillStatLevel SkillStatAtLevel(SkillStatTypes eType, float fBase, float fIncrease, bool bPercentageOfBase,
                                int32_t iLevel);

}  // namespace vornith
