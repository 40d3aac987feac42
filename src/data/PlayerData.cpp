#include "data/PlayerData.h"

#include "data/GameManagerData.h"

namespace vornith {

void PlayerData::Initialize() {
    PlayerLevel = 1;
    PlayerExp = 0;
    SoftCurrency = 0;
    HardCurrency = 0;
    UnlockedShaman = false;
    UnlockedPriest = false;
    UnlockedWarlock = false;
    UnlockedSorcerer = false;
    GamesCompleted = 0;
    TotalKills = 0;
    TotalWins = 0;
    TotalLosses = 0;
    PerfectWins = 0;
    ChestsOpened = 0;
    TotalGold = 0;
    TotalFriendGamesPlayed = 0;
    LifetimeTrophies = 0;
    QuestsSpecialRewardRequiredPoints = 0;
    QuestsSpecialRewardProductID = "g";
    QuestPoints = 0;
    QuestsSecondsLeft = 0;
    DoubleGoldSecondsLeft = 0;
    ProgressiveRewardSecondsLeft = 0;
    ProgressiveRewardCurrentIndex = 0;
    DealsSecondsLeft = 0;
    TimedChestSpeedupSeconds = 0;
    SeasonRemainSeconds = 0;
    SeasonCounter = 0;
    SeasonCounterPlayer = 0;
    LastSeasonTrophies = 0;
    s_pInstance = std::make_unique<PlayerData>();
}

PlayerData* PlayerData::Instance() { return s_pInstance.get(); }

int32_t PlayerData::PlayerExpNext() {
    const GameManagerData* data = GameManagerData::DataInstance();
    if (!data) return 0;
    const int64_t next = static_cast<int64_t>(data->GetGenericConfig("xprate")) * PlayerLevel;
    return next > INT32_MAX ? INT32_MAX : (next < INT32_MIN ? INT32_MIN : static_cast<int32_t>(next));
}

bool PlayerData::HaveToCollectSeasonReward() { return SeasonCounterPlayer < SeasonCounter || SeasonRemainSeconds <= 0; }

void PlayerData::SetEquippedSkill(int32_t iSlot, const Skill* pSkill) {
    if (iSlot < 0) return;
    m_kEquippedSkills[iSlot] = pSkill ? std::optional(pSkill->SkillType) : std::nullopt;
}

const Skill* PlayerData::GetEquippedSkill(int32_t iSlot) const {
    const auto it = m_kEquippedSkills.find(iSlot);
    if (it == m_kEquippedSkills.end() || !it->second) return nullptr;
    return Skill::GetSkill(*it->second);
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
