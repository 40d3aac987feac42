#include "data/TimedChestData.h"

#include "data/GameManagerData.h"

namespace vornith {

int32_t TimedChestData::TimeToWaitSeconds() const {
    const GameManagerData* data = GameManagerData::DataInstance();
    return data ? data->GetGenericConfig(ID + "ct") : 0;
}

int32_t TimedChestData::TotalCardsAmount() const { return CommonsAmount + RaresAmount + EpicsAmount; }

std::string TimedChestData::GetShortStringTime() const {
    const int32_t seconds = TimeToWaitSeconds();
    if (seconds >= 3600) return std::to_string(seconds / 3600) + "h";
    if (seconds >= 60) return std::to_string(seconds / 60) + "m";
    if (seconds > 0) return std::to_string(seconds) + "s";
    return "boh";
}

}  // namespace vornith
