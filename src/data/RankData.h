#pragma once

#include <cstdint>
#include <string>

#include "data/Color.h"

namespace vornith {

// One rank of the rating ladder, "rk01" to "rk09".
struct RankData {
    std::string Asset;
    int32_t ID = 0;
    Color RankNameColor;
    std::string RankIcon;
    std::string RankName;
    // Shown as the rating requirement.
    std::string RankRatingReq;
};

}  // namespace vornith
