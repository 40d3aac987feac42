#pragma once

#include <vector>

#include "data/ClassData.h"
#include "data/ProductData.h"
#include "data/QuestData.h"
#include "data/RankData.h"
#include "data/Skill.h"
#include "data/TierData.h"
#include "data/TimedChestData.h"

namespace vornith {

// The authored record lists the client ships with, one per record type.
struct GameContent {
    std::vector<ClassData> ClassDataList;
    std::vector<Skill> SkillsList;
    std::vector<ProductData> ProductsList;
    std::vector<QuestData> QuestsDataList;
    std::vector<RankData> RanksList;
    std::vector<TierData> TiersList;
    std::vector<TimedChestData> TimedChestsList;
};

}  // namespace vornith
