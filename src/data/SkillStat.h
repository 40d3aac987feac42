#pragma once

#include <cstdint>
#include <string>

#include "net/EnumNames.h"

namespace vornith {

// One number of a spell or talent, as the spell screens show it and the server applies it.
struct SkillStat {
    enum class StatTypes : int32_t {
        Damage = 0, CriticalHitChance = 1, CriticalDamage = 2, FreezeChance = 3, FreezeDuration = 4,
        Duration = 5, Healing = 6, Cooldown = 7, CastTime = 8, Range = 9, StunDuration = 10, StunChance = 11,
        SpellType_Cast = 12, SpellType_Instant = 13, SpellType_AOE = 14, SpellType_Buff = 15,
        SpellType_Debuff = 16, SpellType_CC = 17, DamageIncrease = 18, ExtraCriticalChance = 19,
        CriticalChanceIncrease = 20, CritDamageIncrease = 21, ExtraCritDamage = 22, HealingPerSecond = 23,
        HealingPower = 24, AbsorbAmount = 25, ExtraMovementSpeed = 26, ExtraDamagePerMana = 27,
        DamagePerSecond = 28, DrainedMana = 29, DamagePerCharge = 30, FrostDamageIncrease = 31,
        FireDamageIncrease = 32, ShadowDamageIncrease = 33, HolyDamageIncrease = 34, NatureDamageIncrease = 35,
        FireResistance = 36, FrostResistance = 37, ShadowResistance = 38, HolyResistance = 39,
        NatureResistance = 40, Chance = 41, DrainAmount = 42, CooldownReduction = 43, DamageReduction = 44,
        ExtraHealth = 45, HealingIncrease = 46, ManaCostReduction = 47, CastTimeReduction = 48,
        SpellpowerIncrease = 49, ShatterDamage = 50, HealthCost = 51,
    };

    enum class StatRapresentations : int32_t {
        None = -1, SimpleNumber = 0, FloatNumber = 1, Percent = 2, Seconds = 3, Label = 4, XAmount = 5,
    };

    std::string ID;
    StatTypes StatType = StatTypes::Damage;
    StatRapresentations StatRapresent = StatRapresentations::SimpleNumber;
    float StatAmountBase = 0.0f;
    std::string IncreaseAmountConfigTag;
    std::string StatExtra;
    bool IsUpgradable = false;
    bool IncreaseAmountIsPercentageOfBase = false;
};

template <>
struct EnumInfo<SkillStat::StatTypes> {
    static std::span<const EnumEntry<SkillStat::StatTypes>> Entries();
};

template <>
struct EnumInfo<SkillStat::StatRapresentations> {
    static std::span<const EnumEntry<SkillStat::StatRapresentations>> Entries();
};

}  // namespace vornith
