#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vornith::server {

struct SkillProgress {
    int32_t Level = 0;
    int32_t Cards = 0;
};

struct QuestSlot {
    std::string QuestID;
    int32_t Progress = 0;
    // 0 in progress, 1 completed and waiting to be collected, 2 collected.
    int32_t Status = 0;
};

struct ChestSlot {
    int32_t SlotIndex = 0;
    std::string ChestID;
    // Unix time when the chest is ready; -1 while locked (unlocking not started).
    int64_t ReadyAt = -1;
};

struct DealOffer {
    std::string Slot;
    std::string ID;
    std::string ProductName;
    int32_t Cost = 0;
    // 0 gold, 1 gems.
    int32_t Currency = 0;
    int32_t Quantity = 0;
    bool Purchased = false;
};

// Lifetime statistics in the order the profile message carries them.
enum class PlayerStats : size_t {
    TotalKills,
    TotalWins,
    TotalLosses,
    PerfectWins,
    ChestsOpened,
    TotalGold,
    TotalFriendGamesPlayed,
    LifetimeTrophies,
    Count
};

// One player's stored profile. Times are Unix seconds; the messages carry seconds left, computed when sent.
struct Account {
    int64_t Id = 0;
    std::string UDID;
    std::string Nickname;
    std::string FriendToken;
    int32_t HeroClass = 1;
    int32_t PlayerLevel = 1;
    int32_t PlayerExp = 0;
    int32_t SoftCurrency = 0;
    int32_t HardCurrency = 0;
    // Shaman, priest, warlock, sorcerer: the order of the profile message.
    std::array<bool, 4> Unlocks{};
    int32_t PlayerRating = 0;
    int32_t GamesCompleted = 0;
    std::array<int32_t, static_cast<size_t>(PlayerStats::Count)> Stats{};
    bool IsPayer = false;
    int32_t QuestPoints = 0;
    int32_t QuestsSpecialRewardRequiredPoints = 0;
    std::string QuestsSpecialRewardProductID;
    int64_t QuestsRefreshAt = 0;
    int64_t DoubleGoldUntil = 0;
    int64_t ProgressiveRewardAt = 0;
    int32_t ProgressiveRewardCurrentIndex = 0;
    int64_t DealsRefreshAt = 0;
    int64_t TimedChestSpeedupAt = 0;
    int32_t SeasonCounterPlayer = 0;
    int64_t CreatedAt = 0;
    int64_t LastLoginAt = 0;

    std::map<int32_t, SkillProgress> Skills;
    // Slot key (slot identifier + 100 x class number) to skill type.
    std::map<int32_t, int32_t> Loadout;
    std::array<QuestSlot, 3> Quests;
    std::vector<ChestSlot> Chests;
    std::vector<DealOffer> Deals;
};

// The ranked season shared by all players.
struct SeasonState {
    int32_t Counter = 0;
    int64_t EndsAt = 0;
};

}  // namespace vornith::server
