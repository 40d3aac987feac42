#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/Skill.h"

namespace vornith {

class GameData;

// The player's profile, a value owned by the profile sync; a fresh profile is a default-made one.
class PlayerData {
public:
    int32_t PlayerLevel = 1;
    int32_t PlayerExp = 0;
    int32_t SoftCurrency = 0;
    int32_t HardCurrency = 0;
    bool UnlockedShaman = false;
    bool UnlockedPriest = false;
    bool UnlockedWarlock = false;
    bool UnlockedSorcerer = false;
    int32_t GamesCompleted = 0;
    int32_t TotalKills = 0;
    int32_t TotalWins = 0;
    int32_t TotalLosses = 0;
    int32_t PerfectWins = 0;
    int32_t ChestsOpened = 0;
    int32_t TotalGold = 0;
    int32_t TotalFriendGamesPlayed = 0;
    int32_t LifetimeTrophies = 0;
    int32_t QuestsSpecialRewardRequiredPoints = 0;
    std::string QuestsSpecialRewardProductID = "g";
    int32_t QuestPoints = 0;
    int32_t QuestsSecondsLeft = 0;
    int32_t DoubleGoldSecondsLeft = 0;
    int32_t ProgressiveRewardSecondsLeft = 0;
    int32_t ProgressiveRewardCurrentIndex = 0;
    int32_t DealsSecondsLeft = 0;
    int32_t TimedChestSpeedupSeconds = 0;
    int32_t SeasonRemainSeconds = 0;
    int32_t SeasonCounter = 0;
    int32_t SeasonCounterPlayer = 0;
    int32_t LastSeasonTrophies = 0;

    // Configuration "xprate" x PlayerLevel.
    int32_t PlayerExpNext(const GameData& kData) const;
    bool HaveToCollectSeasonReward() const;

    // Level and cards of each skill the player owns cards of.
    std::map<Skill::SkillTypes, int32_t> m_kSkillsLevels;
    std::map<Skill::SkillTypes, int32_t> m_kSkillsExps;
    // The loadout: slot key (slot identifier + 100 x class number) to the skill there; an entry without
    // a skill is an emptied slot.
    std::map<int32_t, std::optional<Skill::SkillTypes>> m_kEquippedSkills;
    std::map<int32_t, std::optional<Skill::SkillTypes>> m_kEquippedTalents;

    // A negative slot is ignored; a null skill empties the slot.
    void SetEquippedSkill(int32_t iSlot, const Skill* pSkill);
    // None when the slot is empty or its skill has no record in kData.
    const Skill* GetEquippedSkill(const GameData& kData, int32_t iSlot) const;
    int32_t GetSkillLevel(Skill::SkillTypes eType) const;
    int32_t GetSkillExp(Skill::SkillTypes eType) const;
    // Only changes a skill that already has an entry.
    void SetSkillLevel(Skill::SkillTypes eType, int32_t iLevel);
    // A level of 0 or less with cards is stored as level 1; both tables get the entry.
    void SetSkillLevelAndExp(Skill::SkillTypes eType, int32_t iLevel, int32_t iExp);
};

}  // namespace vornith
