/*
 * Computes a stat's value at a skill level by looking up the increase under
 * IncreaseAmountConfigTag on each call and passing it with the authored base to SkillStatAtLevel.
 */
#include "data/SkillStat.h"

#include <array>

#include "data/GameData.h"

namespace vornith {

namespace {

using SR = SkillStat::StatRapresentations;

// None is -1, so a value is not its position in this table.
constexpr std::array<EnumEntry<SR>, 7> kStatRapresentations{{
    {SR::None, "None"},
    {SR::SimpleNumber, "SimpleNumber"},
    {SR::FloatNumber, "FloatNumber"},
    {SR::Percent, "Percent"},
    {SR::Seconds, "Seconds"},
    {SR::Label, "Label"},
    {SR::XAmount, "XAmount"},
}};

}  // namespace

SkillStatLevel SkillStat::AtLevel(const GameData& kData, int32_t iLevel) const {
    return SkillStatAtLevel(StatType, StatAmountBase, kData.GetGenericConfigFloat(IncreaseAmountConfigTag),
                            IncreaseAmountIsPercentageOfBase, iLevel);
}

std::span<const EnumEntry<SR>> EnumInfo<SR>::Entries() { return kStatRapresentations; }

}  // namespace vornith
