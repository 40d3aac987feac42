#include "data/SkillStat.h"

#include <array>

namespace vornith {

namespace {

using ST = SkillStat::StatTypes;
using SR = SkillStat::StatRapresentations;

constexpr std::array<EnumEntry<ST>, 52> kStatTypes{{
    {ST::Damage, "Damage"}, {ST::CriticalHitChance, "CriticalHitChance"}, {ST::CriticalDamage, "CriticalDamage"},
    {ST::FreezeChance, "FreezeChance"}, {ST::FreezeDuration, "FreezeDuration"}, {ST::Duration, "Duration"},
    {ST::Healing, "Healing"}, {ST::Cooldown, "Cooldown"}, {ST::CastTime, "CastTime"}, {ST::Range, "Range"},
    {ST::StunDuration, "StunDuration"}, {ST::StunChance, "StunChance"}, {ST::SpellType_Cast, "SpellType_Cast"},
    {ST::SpellType_Instant, "SpellType_Instant"}, {ST::SpellType_AOE, "SpellType_AOE"},
    {ST::SpellType_Buff, "SpellType_Buff"}, {ST::SpellType_Debuff, "SpellType_Debuff"},
    {ST::SpellType_CC, "SpellType_CC"}, {ST::DamageIncrease, "DamageIncrease"},
    {ST::ExtraCriticalChance, "ExtraCriticalChance"}, {ST::CriticalChanceIncrease, "CriticalChanceIncrease"},
    {ST::CritDamageIncrease, "CritDamageIncrease"}, {ST::ExtraCritDamage, "ExtraCritDamage"},
    {ST::HealingPerSecond, "HealingPerSecond"}, {ST::HealingPower, "HealingPower"},
    {ST::AbsorbAmount, "AbsorbAmount"}, {ST::ExtraMovementSpeed, "ExtraMovementSpeed"},
    {ST::ExtraDamagePerMana, "ExtraDamagePerMana"}, {ST::DamagePerSecond, "DamagePerSecond"},
    {ST::DrainedMana, "DrainedMana"}, {ST::DamagePerCharge, "DamagePerCharge"},
    {ST::FrostDamageIncrease, "FrostDamageIncrease"}, {ST::FireDamageIncrease, "FireDamageIncrease"},
    {ST::ShadowDamageIncrease, "ShadowDamageIncrease"}, {ST::HolyDamageIncrease, "HolyDamageIncrease"},
    {ST::NatureDamageIncrease, "NatureDamageIncrease"}, {ST::FireResistance, "FireResistance"},
    {ST::FrostResistance, "FrostResistance"}, {ST::ShadowResistance, "ShadowResistance"},
    {ST::HolyResistance, "HolyResistance"}, {ST::NatureResistance, "NatureResistance"}, {ST::Chance, "Chance"},
    {ST::DrainAmount, "DrainAmount"}, {ST::CooldownReduction, "CooldownReduction"},
    {ST::DamageReduction, "DamageReduction"}, {ST::ExtraHealth, "ExtraHealth"},
    {ST::HealingIncrease, "HealingIncrease"}, {ST::ManaCostReduction, "ManaCostReduction"},
    {ST::CastTimeReduction, "CastTimeReduction"}, {ST::SpellpowerIncrease, "SpellpowerIncrease"},
    {ST::ShatterDamage, "ShatterDamage"}, {ST::HealthCost, "HealthCost"},
}};

constexpr std::array<EnumEntry<SR>, 7> kStatRapresentations{{
    {SR::None, "None"}, {SR::SimpleNumber, "SimpleNumber"}, {SR::FloatNumber, "FloatNumber"},
    {SR::Percent, "Percent"}, {SR::Seconds, "Seconds"}, {SR::Label, "Label"}, {SR::XAmount, "XAmount"},
}};

}  // namespace

std::span<const EnumEntry<ST>> EnumInfo<ST>::Entries() { return kStatTypes; }
std::span<const EnumEntry<SR>> EnumInfo<SR>::Entries() { return kStatRapresentations; }

}  // namespace vornith
