#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"
#include "data/PlayerData.h"
#include "net/MsgPacket.h"

namespace vornith::test {

using T = Skill::SkillTypes;
using MsgTypes = MsgPacket::MsgTypes;

namespace {

std::string Join(std::initializer_list<std::string> kFields) {
    std::string text;
    for (const std::string& field : kFields) {
        if (!text.empty()) text += '_';
        text += field;
    }
    return text;
}

MsgPacket ClassConfirm(const std::string& strFriendToken, const std::string& strClass = "2") {
    return MsgPacket(MsgTypes::CLASS_CONFIRM, Join({"7",
                                                    "Aria",
                                                    strFriendToken,
                                                    strClass,
                                                    "eu-1",
                                                    "1",
                                                    "20",
                                                    "m",
                                                    "12",
                                                    "3600",
                                                    "-5",
                                                    "900",
                                                    "2",
                                                    "1-3-12$0-0-5",
                                                    "201:20!200:1",
                                                    "d1:0:fireboltxp:120:0:5:0",
                                                    "16",
                                                    "4000",
                                                    "-30",
                                                    "86000",
                                                    "4",
                                                    "3"}));
}

MsgPacket PlayerDataPacket(const std::string& strClient, const std::string& strLevel, const std::string& strUnlocks) {
    return MsgPacket(MsgTypes::UPDATE_PLAYER_DATA,
                     Join({strClient, strLevel, "340", "1500", "45", strUnlocks, "777", "31", "q01=2=0--q03=1=1",
                           "w|-1|0$s|120|1", "C47152$B12345", "1$2$3$4$5$6$7$8"}));
}

}  // namespace

class ProfileMessagesTest : public DataFixture {};

TEST_F(ProfileMessagesTest, ClassConfirmStoresEveryField) {
    LogCapture log;
    Manager().OnClassDataReceived(ClassConfirm("C47152"));
    EXPECT_EQ(GameManagerProfile::CurrentHost, "eu-1");
    EXPECT_TRUE(GameManagerProfile::IS_PAYER);
    EXPECT_EQ(PlayerData::QuestsSpecialRewardRequiredPoints, 20);
    EXPECT_EQ(PlayerData::QuestsSpecialRewardProductID, "m");
    EXPECT_EQ(PlayerData::QuestPoints, 12);
    EXPECT_EQ(PlayerData::QuestsSecondsLeft, 3600);
    EXPECT_EQ(PlayerData::DoubleGoldSecondsLeft, -5);
    EXPECT_EQ(PlayerData::ProgressiveRewardSecondsLeft, 900);
    EXPECT_EQ(PlayerData::ProgressiveRewardCurrentIndex, 2);
    EXPECT_EQ(Manager().VesionUpgradedNumber, 16);
    EXPECT_EQ(PlayerData::DealsSecondsLeft, 4000);
    EXPECT_EQ(PlayerData::TimedChestSpeedupSeconds, -30);
    EXPECT_EQ(PlayerData::SeasonRemainSeconds, 86000);
    EXPECT_EQ(PlayerData::SeasonCounter, 4);
    EXPECT_EQ(PlayerData::SeasonCounterPlayer, 3);
    EXPECT_EQ(Skill::GetSkillLevel(T::FROSTBOLT), 3);
    EXPECT_EQ(Skill::GetSkillLevel(T::FIREBOLT), 1);
    ASSERT_NE(PlayerData::Instance()->GetEquippedSkill(201), nullptr);
    EXPECT_EQ(PlayerData::Instance()->GetEquippedSkill(201)->SkillType, T::HEAL);
    ASSERT_NE(Manager().GetDailyDealData("0"), nullptr);
    EXPECT_TRUE(log.Contains("Connected to instance eu-1"));
    EXPECT_TRUE(log.Contains("Your friend token = C47152"));
    EXPECT_TRUE(log.Contains("OnClassDataReceived ----> PRIEST"));
}

TEST_F(ProfileMessagesTest, ClassConfirmStepsRunInOrder) {
    Manager().OnClassDataReceived(ClassConfirm("C47152"));
    const std::vector<std::string> expected{"OnClassConfirmStarted", "SetNickname Aria",   "UpdateQuestsTimerText",
                                            "SetFriendToken C47152", "SelectClass PRIEST", "OnClassConfirmed",
                                            "OnClassConfirmFinished"};
    EXPECT_EQ(Manager().Calls, expected);
}

TEST_F(ProfileMessagesTest, ServerFriendTokenNOrEmptyKeepsTheOwnToken) {
    for (const char* token : {"n", ""}) {
        Manager().Calls.clear();
        LogCapture log;
        Manager().OnClassDataReceived(ClassConfirm(token));
        EXPECT_EQ(std::count_if(Manager().Calls.begin(), Manager().Calls.end(),
                                [](const std::string& call) { return call.starts_with("SetFriendToken"); }),
                  0)
            << "token \"" << token << "\"";
        EXPECT_FALSE(log.ContainsPrefix("Your friend token = "));
    }
}

TEST_F(ProfileMessagesTest, UnknownClassNumberSelectsNoClass) {
    Manager().OnClassDataReceived(ClassConfirm("n", "42"));
    EXPECT_NE(std::find(Manager().Calls.begin(), Manager().Calls.end(), "SelectClass NO_CLASS"), Manager().Calls.end());
}

TEST_F(ProfileMessagesTest, ShortClassConfirmReadsNeutralValues) {
    PlayerData::SeasonCounter = 9;
    Manager().OnClassDataReceived(MsgPacket(MsgTypes::CLASS_CONFIRM, "7_Aria"));
    EXPECT_EQ(PlayerData::SeasonCounter, 0);
    EXPECT_EQ(PlayerData::QuestsSpecialRewardProductID, "");
    EXPECT_TRUE(PlayerData::Instance()->m_kEquippedSkills.empty());
}

TEST_F(ProfileMessagesTest, UpdatePlayerData) {
    ASSERT_FALSE(Manager().HasReceivedPlayerData());
    Manager().ParseGenericConfig("xprate-100");
    LogCapture log;
    Manager().OnUpdatePlayerData(PlayerDataPacket("7", "6", "1001"));
    EXPECT_TRUE(Manager().HasReceivedPlayerData());
    EXPECT_TRUE(log.Contains("PLAYER LEVEL --> 6 exp 340/600"));
    EXPECT_EQ(PlayerData::PlayerLevel, 6);
    EXPECT_EQ(PlayerData::PlayerExp, 340);
    EXPECT_EQ(PlayerData::SoftCurrency, 1500);
    EXPECT_EQ(PlayerData::HardCurrency, 45);
    EXPECT_TRUE(PlayerData::UnlockedShaman);
    EXPECT_FALSE(PlayerData::UnlockedPriest);
    EXPECT_FALSE(PlayerData::UnlockedWarlock);
    EXPECT_TRUE(PlayerData::UnlockedSorcerer);
    EXPECT_EQ(PlayerData::GamesCompleted, 31);
    EXPECT_EQ(Manager().GetQuests()[2].Data->ID, "q03");
    EXPECT_EQ(Manager().GetTimedChestsInSlots().at(1)->RemainingTimeSeconds, 120);
    EXPECT_EQ(PlayerData::LifetimeTrophies, 8);
    const std::vector<std::string> expected{"SetPlayerRating 777", "RefreshTimedChests", "ParseFriends C47152$B12345",
                                            "RefreshCurrencyDisplays", "OnPlayerDataApplied"};
    EXPECT_EQ(Manager().Calls, expected);
}

TEST_F(ProfileMessagesTest, ClassUnlocks) {
    struct Case {
        const char* Unlocks;
        bool Shaman, Priest, Warlock, Sorcerer;
    };
    const Case cases[] = {{"0000", false, false, false, false}, {"1111", true, true, true, true},
                          {"0110", false, true, true, false},   {"1x1y", true, false, true, false},
                          {"11", true, true, false, false},     {"", false, false, false, false}};
    for (const Case& c : cases) {
        Manager().OnUpdatePlayerData(PlayerDataPacket("7", "3", c.Unlocks));
        EXPECT_EQ(PlayerData::UnlockedShaman, c.Shaman) << c.Unlocks;
        EXPECT_EQ(PlayerData::UnlockedPriest, c.Priest) << c.Unlocks;
        EXPECT_EQ(PlayerData::UnlockedWarlock, c.Warlock) << c.Unlocks;
        EXPECT_EQ(PlayerData::UnlockedSorcerer, c.Sorcerer) << c.Unlocks;
    }
}

TEST_F(ProfileMessagesTest, UpdateForAnotherClientIsIgnored) {
    Manager().OnUpdatePlayerData(PlayerDataPacket("8", "6", "1111"));
    EXPECT_FALSE(Manager().HasReceivedPlayerData());
    EXPECT_EQ(PlayerData::PlayerLevel, 1);
    EXPECT_FALSE(PlayerData::UnlockedShaman);
    EXPECT_TRUE(Manager().Calls.empty());
}

TEST_F(ProfileMessagesTest, LevelTenReportsTheAchievement) {
    Manager().OnUpdatePlayerData(PlayerDataPacket("7", "9", "0000"));
    EXPECT_EQ(std::count(Manager().Calls.begin(), Manager().Calls.end(), "AchievementCompleted achievement_vornith"),
              0);
    Manager().OnUpdatePlayerData(PlayerDataPacket("7", "10", "0000"));
    EXPECT_EQ(std::count(Manager().Calls.begin(), Manager().Calls.end(), "AchievementCompleted achievement_vornith"),
              1);
}

}  // namespace vornith::test
