#pragma once

#include <cstdint>
#include <string>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"

namespace vornith {

// The two multi-field profile messages, field by field, in wire order. The server fills and writes them, the
// client reads them; both go through these structs so the order lives in one place. Text fields must already
// be free of '_' and braces. A trailing empty field is left off the payload (a payload never ends with '_');
// readers take a missing field as empty.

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
    MsgPacket ToPacket() const;
    bool operator==(const ClassConfirmMessage&) const = default;
};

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
    MsgPacket ToPacket() const;
    bool operator==(const PlayerDataMessage&) const = default;
};

}  // namespace vornith
