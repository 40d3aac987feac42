#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/Skill.h"

namespace vornith {

// The player's profile. Scalars are class-wide (one player per client); the skill tables live on the
// single instance that Initialize() creates.
class PlayerData {
public:
    inline static int32_t PlayerLevel = 1;
    inline static int32_t PlayerExp = 0;
    inline static int32_t SoftCurrency = 0;
    inline static int32_t HardCurrency = 0;
    inline static bool UnlockedShaman = false;
    inline static bool UnlockedPriest = false;
    inline static bool UnlockedWarlock = false;
    inline static bool UnlockedSorcerer = false;
    inline static int32_t GamesCompleted = 0;
    inline static int32_t TotalKills = 0;
    inline static int32_t TotalWins = 0;
    inline static int32_t TotalLosses = 0;
    inline static int32_t PerfectWins = 0;
    inline static int32_t ChestsOpened = 0;
    inline static int32_t TotalGold = 0;
    inline static int32_t TotalFriendGamesPlayed = 0;
    inline static int32_t LifetimeTrophies = 0;
    inline static int32_t QuestsSpecialRewardRequiredPoints = 0;
    inline static std::string QuestsSpecialRewardProductID = "g";
    inline static int32_t QuestPoints = 0;
    inline static int32_t QuestsSecondsLeft = 0;
    inline static int32_t DoubleGoldSecondsLeft = 0;
    inline static int32_t ProgressiveRewardSecondsLeft = 0;
    inline static int32_t ProgressiveRewardCurrentIndex = 0;
    inline static int32_t DealsSecondsLeft = 0;
    inline static int32_t TimedChestSpeedupSeconds = 0;
    inline static int32_t SeasonRemainSeconds = 0;
    inline static int32_t SeasonCounter = 0;
    inline static int32_t SeasonCounterPlayer = 0;
    inline static int32_t LastSeasonTrophies = 0;

    // Starts a fresh profile: every class-wide value back to its initial value and an empty instance.
    static void Initialize();
    // None before Initialize().
    static PlayerData* Instance();

    // Configuration "xprate" x PlayerLevel.
    static int32_t PlayerExpNext();
    static bool HaveToCollectSeasonReward();

    // Level and cards of each skill the player owns cards of.
    std::map<Skill::SkillTypes, int32_t> m_kSkillsLevels;
    std::map<Skill::SkillTypes, int32_t> m_kSkillsExps;
    // The loadout: slot key (slot identifier + 100 x class number) to the skill there; an entry without
    // a skill is an emptied slot.
    std::map<int32_t, std::optional<Skill::SkillTypes>> m_kEquippedSkills;
    std::map<int32_t, std::optional<Skill::SkillTypes>> m_kEquippedTalents;

    // A negative slot is ignored; a null skill empties the slot.
    void SetEquippedSkill(int32_t iSlot, const Skill* pSkill);
    // None when the slot is empty.
    const Skill* GetEquippedSkill(int32_t iSlot) const;
    int32_t GetSkillLevel(Skill::SkillTypes eType) const;
    int32_t GetSkillExp(Skill::SkillTypes eType) const;
    // Only changes a skill that already has an entry.
    void SetSkillLevel(Skill::SkillTypes eType, int32_t iLevel);
    // A level of 0 or less with cards is stored as level 1; both tables get the entry.
    void SetSkillLevelAndExp(Skill::SkillTypes eType, int32_t iLevel, int32_t iExp);

private:
    inline static std::unique_ptr<PlayerData> s_pInstance;
};

}  // namespace vornith
