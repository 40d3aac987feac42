#pragma once

#include <cstdint>
#include <string>

#include "data/HeroClasses.h"

namespace vornith {

class MsgPacket;

// The fields of CLASS_CONFIRM, read once by name.
struct ClassConfirmMessage {
    int32_t ClientID = 0;
    std::string Nickname;
    // "n" or empty: keep the own token.
    std::string FriendToken;
    HeroClasses HeroClass = HeroClasses::NO_CLASS;
    std::string CurrentHost;
    bool IsPayer = false;
    int32_t QuestsSpecialRewardRequiredPoints = 0;
    std::string QuestsSpecialRewardProductID;
    int32_t QuestPoints = 0;
    int32_t QuestsSecondsLeft = 0;
    int32_t DoubleGoldSecondsLeft = 0;
    int32_t ProgressiveRewardSecondsLeft = 0;
    int32_t ProgressiveRewardCurrentIndex = 0;
    std::string SkillCards;
    std::string EquippedSkills;
    std::string DailyDeals;
    int32_t VesionUpgradedNumber = 0;
    int32_t DealsSecondsLeft = 0;
    int32_t TimedChestSpeedupSeconds = 0;
    int32_t SeasonRemainSeconds = 0;
    int32_t SeasonCounter = 0;
    int32_t SeasonCounterPlayer = 0;

    static ClassConfirmMessage Read(const MsgPacket& kPacket);
};

// The fields of UPDATE_PLAYER_DATA, read once by name.
struct PlayerDataMessage {
    int32_t ClientID = 0;
    int32_t PlayerLevel = 0;
    int32_t PlayerExp = 0;
    int32_t SoftCurrency = 0;
    int32_t HardCurrency = 0;
    // Shaman, priest, warlock, sorcerer: '1' unlocked, anything else locked.
    std::string ClassUnlocks;
    int32_t PlayerRating = 0;
    int32_t GamesCompleted = 0;
    std::string Quests;
    std::string TimedChests;
    std::string Friends;
    std::string PlayerStats;

    static PlayerDataMessage Read(const MsgPacket& kPacket);
};

}  // namespace vornith
