#pragma once

#include <cstdint>

#include "data/QuestData.h"

namespace vornith {

// One of the player's three current quests; the profile and quest refreshes rewrite it in place.
struct Quest {
    int32_t Progress = 0;
    // 0 in progress, 1 completed and waiting to be collected, 2 collected.
    int32_t Status = 0;
    // None until the server names the quest.
    const QuestData* Data = nullptr;
};

}  // namespace vornith
