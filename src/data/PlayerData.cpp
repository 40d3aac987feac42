/*
 * Implements the profile's rules on top of its plain fields: the experience goal, the season
 * reward test, and the skill and loadout tables. The loadout stores skill types, and the skill
 * record is looked up in GameData on each request.
 */
#include "data/PlayerData.h"

#include "data/GameData.h"

namespace vornith {

int32_t PlayerData::PlayerExpNext(const GameData& kData) const {
    // Multiplies in 64 bits and then clamps, so a large rate or level cannot overflow the result.
    // A rate of 100 at level 5 gives 500.
    const int64_t next = static_cast<int64_t>(kData.GetGenericConfig("xprate")) * PlayerLevel;
    return next > INT32_MAX ? INT32_MAX : (next < INT32_MIN ? INT32_MIN : static_cast<int32_t>(next));
}

bool PlayerData::HaveToCollectSeasonReward() const {
    // Player counter 3 against season 4 means a reward is due. A default-made profile also answers
    // true, because its remaining seconds are 0.
    return SeasonCounterPlayer < SeasonCounter || SeasonRemainSeconds <= 0;
}

void PlayerData::SetEquippedSkill(int32_t iSlot, const Skill* pSkill) {
    if (iSlot < 0) return;
    m_kEquippedSkills[iSlot] = pSkill ? std::optional(pSkill->SkillType) : std::nullopt;
}

const Skill* PlayerData::GetEquippedSkill(const GameData& kData, int32_t iSlot) const {
    const auto it = m_kEquippedSkills.find(iSlot);
    if (it == m_kEquippedSkills.end() || !it->second) return nullptr;
    return kData.GetSkill(*it->second);
}

int32_t PlayerData::GetSkillLevel(Skill::SkillTypes eType) const {
    const auto it = m_kSkillsLevels.find(eType);
    return it == m_kSkillsLevels.end() ? 0 : it->second;
}

int32_t PlayerData::GetSkillExp(Skill::SkillTypes eType) const {
    const auto it = m_kSkillsExps.find(eType);
    return it == m_kSkillsExps.end() ? 0 : it->second;
}

void PlayerData::SetSkillLevel(Skill::SkillTypes eType, int32_t iLevel) {
    const auto it = m_kSkillsLevels.find(eType);
    if (it != m_kSkillsLevels.end()) it->second = iLevel;
}

void PlayerData::SetSkillLevelAndExp(Skill::SkillTypes eType, int32_t iLevel, int32_t iExp) {
    m_kSkillsLevels[eType] = (iLevel <= 0 && iExp > 0) ? 1 : iLevel;
    m_kSkillsExps[eType] = iExp;
}

}  // namespace vornith
