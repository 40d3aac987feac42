#pragma once

#include <string>

#include "data/Color.h"

namespace vornith {

// Presentation of one prize tier of the season ladder.
struct SeasonRankData {
    std::string TitleName;
    std::string RankIcon;
    Color RankColor;
};

}  // namespace vornith
