#include "data/TimedChestData.h"

#include "data/GameData.h"

namespace vornith {

int32_t TimedChestData::TimeToWaitSeconds(const GameData& kData) const { return kData.GetGenericConfig(ID + "ct"); }

int32_t TimedChestData::TotalCardsAmount() const { return CommonsAmount + RaresAmount + EpicsAmount; }

std::string TimedChestData::GetShortStringTime(const GameData& kData) const {
    const int32_t seconds = TimeToWaitSeconds(kData);
    if (seconds >= 3600) return std::to_string(seconds / 3600) + "h";
    if (seconds >= 60) return std::to_string(seconds / 60) + "m";
    if (seconds > 0) return std::to_string(seconds) + "s";
    return "boh";
}

}  // namespace vornith
