#pragma once

#include <cstdint>
#include <string>

#include "net/EnumNames.h"
#include "net/SkillStatRule.h"

namespace vornith {

class GameData;

// One number of a spell or talent, as the spell screens show it and the server applies it.
struct SkillStat {
    using StatTypes = vornith::SkillStatTypes;

    enum class StatRapresentations : int32_t {
        None = -1,
        SimpleNumber = 0,
        FloatNumber = 1,
        Percent = 2,
        Seconds = 3,
        Label = 4,
        XAmount = 5,
    };

    std::string ID;
    StatTypes StatType = StatTypes::Damage;
    StatRapresentations StatRapresent = StatRapresentations::SimpleNumber;
    float StatAmountBase = 0.0f;
    std::string IncreaseAmountConfigTag;
    std::string StatExtra;
    bool IsUpgradable = false;
    bool IncreaseAmountIsPercentageOfBase = false;

    // The value at a skill level by the rule the server applies too, with the increase from the configuration.
    SkillStatLevel AtLevel(const GameData& kData, int32_t iLevel) const;
};

template <>
struct EnumInfo<SkillStat::StatRapresentations> {
    static std::span<const EnumEntry<SkillStat::StatRapresentations>> Entries();
};

}  // namespace vornith
