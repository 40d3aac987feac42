/*
 * Feeds complete server packets to the profile's two message handlers and checks what they leave
 * behind: stored player values, log lines and the callbacks that the recording manager lists in
 * Calls. Two builders assemble the packets from fields joined by '_', with parameters for the
 * fields that the tests vary. Handlers read fields by position, so the order in the builders has
 * to match what the handlers expect. Nested lists inside a field use other separators.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"
#include "data/PlayerData.h"
#include "net/MsgPacket.h"

namespace vornith::test {

using T = Skill::SkillTypes;
using MsgTypes = MsgPacket::MsgTypes;

namespace {

// An empty field in the middle keeps its place, as in "7_Aria__2". An empty first field would get
// no separator and shift the rest, so callers start with a non-empty one.
std::string Join(std::initializer_list<std::string> kFields) {
    std::string text;
    for (const std::string& field : kFields) {
        if (!text.empty()) text += '_';
        text += field;
    }
    return text;
}

// After the class number come host, payer flag, special reward points and product, quest points,
// then the seconds for quests, double gold and progressive reward and that reward's index. Skill
// cards, loadout and daily deals follow. The last six are the version number, the seconds for
// deals, chest speedup and season, and the two season counters. Class "2" is PRIEST.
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

// The fixed fields are experience 340, soft currency 1500, hard currency 45, then after the
// unlocks rating 777 and 31 completed games, followed by the quest, chest, friend and statistics
// lists.
MsgPacket PlayerDataPacket(const std::string& strClient, const std::string& strLevel, const std::string& strUnlocks) {
    return MsgPacket(MsgTypes::UPDATE_PLAYER_DATA,
                     Join({strClient, strLevel, "340", "1500", "45", strUnlocks, "777", "31", "q01=2=0--q03=1=1",
                           "w|-1|0$s|120|1", "C47152$B12345", "1$2$3$4$5$6$7$8"}));
}

}  // namespace

class ProfileMessagesTest : public DataFixture {};

TEST_F(ProfileMessagesTest, ClassConfirmStoresEveryField) {
    // The capture has to exist before the handler runs, since the lines checked at the end are
    // logged during that call.
    LogCapture log;
    Profile().OnClassDataReceived(ClassConfirm("C47152"));
    EXPECT_EQ(Profile().CurrentHost, "eu-1");
    EXPECT_TRUE(Profile().IS_PAYER);
    EXPECT_EQ(Player().QuestsSpecialRewardRequiredPoints, 20);
    EXPECT_EQ(Player().QuestsSpecialRewardProductID, "m");
    EXPECT_EQ(Player().QuestPoints, 12);
    EXPECT_EQ(Player().QuestsSecondsLeft, 3600);
    // Negative seconds are kept as sent and not raised to zero; TimedChestSpeedupSeconds below is
    // the same.
    EXPECT_EQ(Player().DoubleGoldSecondsLeft, -5);
    EXPECT_EQ(Player().ProgressiveRewardSecondsLeft, 900);
    EXPECT_EQ(Player().ProgressiveRewardCurrentIndex, 2);
    EXPECT_EQ(Profile().VesionUpgradedNumber, 16);
    EXPECT_EQ(Player().DealsSecondsLeft, 4000);
    EXPECT_EQ(Player().TimedChestSpeedupSeconds, -30);
    EXPECT_EQ(Player().SeasonRemainSeconds, 86000);
    EXPECT_EQ(Player().SeasonCounter, 4);
    EXPECT_EQ(Player().SeasonCounterPlayer, 3);
    EXPECT_EQ(Player().GetSkillLevel(T::FROSTBOLT), 3);
    // The card entry "0-0-5" says level 0 with 5 cards, and the profile stores that as level 1.
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 1);
    ASSERT_NE(Player().GetEquippedSkill(Data(), 201), nullptr);
    // The loadout entry "201:20" puts skill number 20, which is HEAL, under key 201.
    EXPECT_EQ(Player().GetEquippedSkill(Data(), 201)->SkillType, T::HEAL);
    ASSERT_NE(Data().GetDailyDealData("0"), nullptr);
    EXPECT_TRUE(log.Contains("Connected to instance eu-1"));
    EXPECT_TRUE(log.Contains("Your friend token = C47152"));
    EXPECT_TRUE(log.Contains("OnClassDataReceived ----> PRIEST"));
}

TEST_F(ProfileMessagesTest, ClassConfirmStepsRunInOrder) {
    Profile().OnClassDataReceived(ClassConfirm("C47152"));
    // The whole list is compared, so an extra, missing or reordered callback fails. Nickname and
    // friend token are set before the class is selected, and the finishing call comes last.
    const std::vector<std::string> expected{"OnClassConfirmStarted", "SetNickname Aria",   "UpdateQuestsTimerText",
                                            "SetFriendToken C47152", "SelectClass PRIEST", "OnClassConfirmed",
                                            "OnClassConfirmFinished"};
    EXPECT_EQ(Manager().Calls, expected);
}

TEST_F(ProfileMessagesTest, ServerFriendTokenNOrEmptyKeepsTheOwnToken) {
    for (const char* token : {"n", ""}) {
        // Both tokens run against the same manager, so calls from the first round have to be
        // dropped before the second.
        Manager().Calls.clear();
        LogCapture log;
        Profile().OnClassDataReceived(ClassConfirm(token));
        EXPECT_EQ(std::count_if(Manager().Calls.begin(), Manager().Calls.end(),
                                [](const std::string& call) { return call.starts_with("SetFriendToken"); }),
                  0)
            << "token \"" << token << "\"";
        EXPECT_FALSE(log.ContainsPrefix("Your friend token = "));
    }
}

TEST_F(ProfileMessagesTest, UnknownClassNumberSelectsNoClass) {
    // No class has the number 42, and the handler passes on NO_CLASS without rejecting the packet.
    Profile().OnClassDataReceived(ClassConfirm("n", "42"));
    EXPECT_NE(std::find(Manager().Calls.begin(), Manager().Calls.end(), "SelectClass NO_CLASS"), Manager().Calls.end());
}

TEST_F(ProfileMessagesTest, ShortClassConfirmReadsNeutralValues) {
    // Starts at 9 so that the zero below proves a missing field is written as zero and does not
    // leave the old value in place.
    Player().SeasonCounter = 9;
    // Only the first two of the 22 fields are present.
    Profile().OnClassDataReceived(MsgPacket(MsgTypes::CLASS_CONFIRM, "7_Aria"));
    EXPECT_EQ(Player().SeasonCounter, 0);
    EXPECT_EQ(Player().QuestsSpecialRewardProductID, "");
    EXPECT_TRUE(Player().m_kEquippedSkills.empty());
}

TEST_F(ProfileMessagesTest, UpdatePlayerData) {
    ASSERT_FALSE(Profile().HasReceivedPlayerData());
    // The experience needed for the next level is the level times this rate, so level 6 gives 6 *
    // 100 = 600, the number in the log line below.
    Data().ParseGenericConfig("xprate-100");
    LogCapture log;
    Profile().OnUpdatePlayerData(PlayerDataPacket("7", "6", "1001"));
    EXPECT_TRUE(Profile().HasReceivedPlayerData());
    EXPECT_TRUE(log.Contains("PLAYER LEVEL --> 6 exp 340/600"));
    EXPECT_EQ(Player().PlayerLevel, 6);
    EXPECT_EQ(Player().PlayerExp, 340);
    EXPECT_EQ(Player().SoftCurrency, 1500);
    EXPECT_EQ(Player().HardCurrency, 45);
    // The unlock text holds one character per class in the order Shaman, Priest, Warlock,
    // Sorcerer, so "1001" opens the first and the last.
    EXPECT_TRUE(Player().UnlockedShaman);
    EXPECT_FALSE(Player().UnlockedPriest);
    EXPECT_FALSE(Player().UnlockedWarlock);
    EXPECT_TRUE(Player().UnlockedSorcerer);
    EXPECT_EQ(Player().GamesCompleted, 31);
    // The double dash in the quest list leaves the middle slot empty, which puts q03 at index 2.
    EXPECT_EQ(Data().GetQuests()[2].Data->ID, "q03");
    EXPECT_EQ(Profile().GetTimedChestsInSlots().at(1)->RemainingTimeSeconds, 120);
    EXPECT_EQ(Player().LifetimeTrophies, 8);
    const std::vector<std::string> expected{"SetPlayerRating 777", "RefreshTimedChests", "ParseFriends C47152$B12345",
                                            "RefreshCurrencyDisplays", "OnPlayerDataApplied"};
    EXPECT_EQ(Manager().Calls, expected);
}

TEST_F(ProfileMessagesTest, ClassUnlocks) {
    struct Case {
        const char* Unlocks;
        bool Shaman, Priest, Warlock, Sorcerer;
    };
    // Only the character '1' unlocks a class, so 'x' and 'y' count as locked, and so do positions
    // past the end of a short text.
    const Case cases[] = {{"0000", false, false, false, false}, {"1111", true, true, true, true},
                          {"0110", false, true, true, false},   {"1x1y", true, false, true, false},
                          {"11", true, true, false, false},     {"", false, false, false, false}};
    for (const Case& c : cases) {
        // The same player goes through all cases, so an update must also take unlocks back: "0110"
        // follows "1111" and has to lock Shaman and Sorcerer again.
        Profile().OnUpdatePlayerData(PlayerDataPacket("7", "3", c.Unlocks));
        EXPECT_EQ(Player().UnlockedShaman, c.Shaman) << c.Unlocks;
        EXPECT_EQ(Player().UnlockedPriest, c.Priest) << c.Unlocks;
        EXPECT_EQ(Player().UnlockedWarlock, c.Warlock) << c.Unlocks;
        EXPECT_EQ(Player().UnlockedSorcerer, c.Sorcerer) << c.Unlocks;
    }
}

TEST_F(ProfileMessagesTest, UpdateForAnotherClientIsIgnored) {
    // The other packets name client 7 and are applied. This one names 8 and must be dropped whole,
    // before any value or callback.
    Profile().OnUpdatePlayerData(PlayerDataPacket("8", "6", "1111"));
    EXPECT_FALSE(Profile().HasReceivedPlayerData());
    EXPECT_EQ(Player().PlayerLevel, 1);
    EXPECT_FALSE(Player().UnlockedShaman);
    EXPECT_TRUE(Manager().Calls.empty());
}

TEST_F(ProfileMessagesTest, LevelTenReportsTheAchievement) {
    Profile().OnUpdatePlayerData(PlayerDataPacket("7", "9", "0000"));
    EXPECT_EQ(std::count(Manager().Calls.begin(), Manager().Calls.end(), "AchievementCompleted achievement_vornith"),
              0);
    // Calls is not cleared in between, so a count of 1 covers both updates: nothing at level 9 and
    // one report at level 10.
    Profile().OnUpdatePlayerData(PlayerDataPacket("7", "10", "0000"));
    EXPECT_EQ(std::count(Manager().Calls.begin(), Manager().Calls.end(), "AchievementCompleted achievement_vornith"),
              1);
}

}  // namespace vornith::test
