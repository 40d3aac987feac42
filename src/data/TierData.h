#pragma once

#include <cstdint>
#include <string>

#include "data/Color.h"
#include "data/GameplayTypes.h"

namespace vornith {

// Presentation and unlock rule of one game mode.
struct TierData {
    std::string Asset;
    GameplayTypes GameplayType = GameplayTypes::Invalid;
    std::string TierIcon;
    std::string TierSnip;
    Color StripeColor;
    Color DisabledStripeColor;
    Color SnipEnabledColor;
    Color SnipDisabledColor;
    std::string LocalizedTitle;
    std::string LocalizedDesc;
    // Configuration key of the player level that unlocks the mode.
    std::string UnlockTag;
    bool IsRanked = false;
    // Bounds of the random number added to the player count shown on the mode's button.
    int32_t PopulationMin = 0;
    int32_t PopulationMax = 0;
    bool IsComingSoon = false;
};

}  // namespace vornith
