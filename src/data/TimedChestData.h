#pragma once

#include <cstdint>
#include <string>

#include "data/Color.h"

namespace vornith {

class GameData;

// One chest kind, such as "w".
struct TimedChestData {
    std::string Asset;
    std::string ID;
    std::string LocalizedName;
    // Which 3-D chest the opening screen shows.
    std::string ChestNameForModel;
    std::string OpenSoundName;
    std::string ShowSoundName;
    std::string Icon;
    int32_t GoldAmount = 0;
    int32_t CommonsAmount = 0;
    int32_t RaresAmount = 0;
    int32_t EpicsAmount = 0;
    Color RewardTextColor;

    // Unlock time of the kind: the configuration integer under ID + "ct".
    int32_t TimeToWaitSeconds(const GameData& kData) const;
    int32_t TotalCardsAmount() const;
    // The wait in one unit: "3h", "15m", "40s", or "boh" when there is none.
    std::string GetShortStringTime(const GameData& kData) const;
};

}  // namespace vornith
