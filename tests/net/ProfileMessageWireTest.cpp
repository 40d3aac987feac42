/*
 * Sends profile messages through the wire format and back, and pins the exact text they are
 * written as. Two builders give the fields distinct values, the case lists copy those messages and
 * alter some fields, and the read-back tests write each case to a packet, parse its text again and
 * compare the message read with the one sent. Such a round trip cannot notice a change made to
 * writer and reader alike, so the last test compares the text itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "net/MsgPacket.h"
#include "net/ProfileMessages.h"

namespace vornith {
namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

// What the reader sees: the written packet as text, framed and parsed again as a received one.
MsgPacket OverTheWire(const MsgPacket& kSent) { return MsgPacket(std::string_view(kSent.ToString())); }

// Every field holds a value no other field of its type holds, so a field read from another's place shows.
ClassConfirmMessage DistinctClassConfirm() {
    ClassConfirmMessage m;
    m.ClientID = 7;
    m.Nickname = "Aria";
    m.FriendToken = "C47152";
    m.HeroClass = HeroClasses::PRIEST;
    m.CurrentHost = "eu-1";
    m.IsPayer = true;
    m.QuestsSpecialRewardRequiredPoints = 30;
    m.QuestsSpecialRewardProductID = 'w';
    m.QuestPoints = 12;
    m.QuestsSecondsLeft = 3600;
    m.DoubleGoldSecondsLeft = -5;
    m.ProgressiveRewardSecondsLeft = 900;
    m.ProgressiveRewardCurrentIndex = 2;
    m.SkillCards = "1-3-12$18-1-0";
    m.EquippedSkills = "201:20!200:1";
    m.DailyDeals = "d1:a:fireboltxp:120:0:5:0$d2:b:healxp:40:1:2:1";
    m.VesionUpgradedNumber = 16;
    m.DealsSecondsLeft = 4000;
    m.TimedChestSpeedupSeconds = 1800;
    m.SeasonRemainSeconds = 86000;
    m.SeasonCounter = 4;
    m.SeasonCounterPlayer = 3;
    return m;
}

PlayerDataMessage DistinctPlayerData() {
    PlayerDataMessage m;
    m.ClientID = 7;
    m.PlayerLevel = 6;
    m.PlayerExp = 340;
    m.SoftCurrency = 1500;
    m.HardCurrency = 45;
    m.ClassUnlocks = "1001";
    m.PlayerRating = 777;
    m.GamesCompleted = 31;
    m.Quests = "q01=2=0--q03=1=1";
    m.TimedChests = "w|-1|0$s|120|1";
    m.Friends = "C47152$B12345";
    m.PlayerStats = "1$2$3$4$5$6$7$8";
    return m;
}

struct ClassConfirmCase {
    const char* Name;
    ClassConfirmMessage Message;
};

std::vector<ClassConfirmCase> ClassConfirmCases() {
    std::vector<ClassConfirmCase> cases;
    cases.push_back({"distinct values", DistinctClassConfirm()});

    // Empty texts must still take up their places: the test expects 22 fields for this case as
    // well, and a skipped Nickname would move FriendToken and all that follows one place forward.
    ClassConfirmMessage empty = DistinctClassConfirm();
    empty.Nickname.clear();
    empty.FriendToken.clear();
    empty.CurrentHost.clear();
    empty.QuestsSpecialRewardProductID.clear();
    empty.SkillCards.clear();
    empty.EquippedSkills.clear();
    empty.DailyDeals.clear();
    cases.push_back({"empty texts and lists", empty});

    // The numbers alternate between MAX and MIN in field order, so two swapped neighbours still
    // show. MIN is the harder one to parse, as its magnitude, 2147483648, is one more than an
    // int32_t can hold.
    ClassConfirmMessage extremes = DistinctClassConfirm();
    extremes.ClientID = MAX;
    extremes.IsPayer = false;
    extremes.QuestsSpecialRewardRequiredPoints = MIN;
    extremes.QuestPoints = MAX;
    extremes.QuestsSecondsLeft = MIN;
    extremes.DoubleGoldSecondsLeft = MAX;
    extremes.ProgressiveRewardSecondsLeft = MIN;
    extremes.ProgressiveRewardCurrentIndex = MAX;
    extremes.VesionUpgradedNumber = MIN;
    extremes.DealsSecondsLeft = MAX;
    extremes.TimedChestSpeedupSeconds = MIN;
    extremes.SeasonRemainSeconds = MAX;
    extremes.SeasonCounter = MIN;
    extremes.SeasonCounterPlayer = MAX;
    cases.push_back({"32-bit extremes", extremes});

    // One case per hero class, so each enumerator has to survive the trip. The case keeps a bare
    // pointer to the name, so that text has to outlive the list and end in a null character.
    for (const auto& entry : EnumInfo<HeroClasses>::Entries()) {
        ClassConfirmMessage m = DistinctClassConfirm();
        m.HeroClass = entry.Value;
        cases.push_back({entry.Name.data(), m});
    }
    return cases;
}

TEST(ProfileMessageWire, ClassConfirmReadsBackEveryField) {
    for (const ClassConfirmCase& c : ClassConfirmCases()) {
        const MsgPacket sent = c.Message.ToPacket();
        const MsgPacket received = OverTheWire(sent);
        // ASSERT ends the test here, since fields read from an invalid packet would mean nothing;
        // the EXPECT checks below let the remaining cases run.
        ASSERT_FALSE(received.invalidPacket) << c.Name;
        EXPECT_EQ(received.Type, MsgPacket::MsgTypes::CLASS_CONFIRM) << c.Name;
        EXPECT_EQ(received.FieldCount(), 22) << c.Name << ": " << sent.ToString();
        EXPECT_TRUE(ClassConfirmMessage::Read(received) == c.Message) << c.Name << ": " << sent.ToString();
    }
}

struct PlayerDataCase {
    const char* Name;
    PlayerDataMessage Message;
};

std::vector<PlayerDataCase> PlayerDataCases() {
    std::vector<PlayerDataCase> cases;
    cases.push_back({"distinct values", DistinctPlayerData()});

    PlayerDataMessage empty = DistinctPlayerData();
    empty.ClassUnlocks.clear();
    empty.Quests.clear();
    empty.TimedChests.clear();
    empty.Friends.clear();
    empty.PlayerStats.clear();
    cases.push_back({"empty texts and lists, the last ones too", empty});

    // A payload ending with '_' would lose the delimiter and the character before it.
    PlayerDataMessage lastEmpty = DistinctPlayerData();
    lastEmpty.PlayerStats.clear();
    cases.push_back({"only the last list empty", lastEmpty});

    // Two empty lists sit side by side between GamesCompleted and Friends. If an empty list were
    // skipped, the friends text would be read as Quests.
    PlayerDataMessage middleEmpty = DistinctPlayerData();
    middleEmpty.Quests.clear();
    middleEmpty.TimedChests.clear();
    cases.push_back({"lists empty between full ones", middleEmpty});

    PlayerDataMessage extremes = DistinctPlayerData();
    extremes.ClientID = MIN;
    extremes.PlayerLevel = MAX;
    extremes.PlayerExp = MIN;
    extremes.SoftCurrency = MAX;
    extremes.HardCurrency = MIN;
    extremes.PlayerRating = MAX;
    extremes.GamesCompleted = MIN;
    cases.push_back({"32-bit extremes", extremes});
    return cases;
}

TEST(ProfileMessageWire, PlayerDataReadsBackEveryField) {
    for (const PlayerDataCase& c : PlayerDataCases()) {
        const MsgPacket sent = c.Message.ToPacket();
        const MsgPacket received = OverTheWire(sent);
        ASSERT_FALSE(received.invalidPacket) << c.Name;
        EXPECT_EQ(received.Type, MsgPacket::MsgTypes::UPDATE_PLAYER_DATA) << c.Name;
        // No field count is checked here, so a character cut from Friends when PlayerStats is
        // empty has to show in this comparison.
        EXPECT_TRUE(PlayerDataMessage::Read(received) == c.Message) << c.Name << ": " << sent.ToString();
    }
}

// The texts both ends expect; a change here changes the protocol, not only our code.
TEST(ProfileMessageWire, WrittenTextIsTheWireFormat) {
    // The type letter follows the brace directly, then come the fields joined by '_': f, then 7
    // for ClientID, Aria for Nickname, and so on. PRIEST is written as 2 and a true IsPayer as 1.
    EXPECT_EQ(DistinctClassConfirm().ToPacket().ToString(),
              "{f7_Aria_C47152_2_eu-1_1_30_w_12_3600_-5_900_2_1-3-12$18-1-0_201:20!200:1_"
              "d1:a:fireboltxp:120:0:5:0$d2:b:healxp:40:1:2:1_16_4000_1800_86000_4_3}");
    // Here the letter is j and twelve fields follow. The lists bring separators of their own, such
    // as '$', '|' and '=', and none of these texts contains the '_' that parts the fields.
    EXPECT_EQ(DistinctPlayerData().ToPacket().ToString(),
              "{j7_6_340_1500_45_1001_777_31_q01=2=0--q03=1=1_w|-1|0$s|120|1_C47152$B12345_1$2$3$4$5$6$7$8}");
}

}  // namespace
}  // namespace vornith
