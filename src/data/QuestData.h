#pragma once

#include <cstdint>
#include <string>

namespace vornith {

// One quest definition; ID is the record's asset name, such as "q00".
struct QuestData {
    std::string ID;
    std::string Title;
    // May hold "$", which the quest screens replace with AmountToReach.
    std::string Desc;
    int32_t AmountToReach = 0;
    int32_t RewardPoints = 0;
    int32_t RewardGold = 0;
};

}  // namespace vornith
