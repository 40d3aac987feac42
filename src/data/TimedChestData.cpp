/*
 * Derives a chest kind's wait and card total from its record and the configuration.
 */
#include "data/TimedChestData.h"

#include "data/DurationText.h"
#include "data/GameData.h"

namespace vornith {

// For ID "w" the key is "wct", looked up afresh on each call.
int32_t TimedChestData::TimeToWaitSeconds(const GameData& kData) const { return kData.GetGenericConfig(ID + "ct"); }

int32_t TimedChestData::TotalCardsAmount() const { return CommonsAmount + RaresAmount + EpicsAmount; }

std::string TimedChestData::GetShortStringTime(const GameData& kData) const {
    return DurationText::FormatShort(TimeToWaitSeconds(kData), "boh");
}

}  // namespace vornith
