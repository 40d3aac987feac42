/*
 * Checks the profile half of a login end to end: an account goes through the server's message
 * builders, is turned into wire text, parsed again, and read by the client's message classes. Each
 * case pairs one stored account with the two messages the client should end up with, and the test
 * compares them whole. The account holds timers as absolute times while the messages hold seconds
 * left, so both sides depend on the same NOW. A change to a field's format has to be made in the
 * builder functions here as well as in the code they check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "net/ProfileMessages.h"
#include "server/ProfileMessages.h"

namespace vornith::server::test {
namespace {

constexpr int64_t NOW = 1'700'000'000;
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

// The account a login of connection 7 sends, its timers running relative to NOW; distinct values everywhere.
Account FullAccount() {
    Account a;
    a.Nickname = "Aria";
    a.FriendToken = "C47152";
    a.HeroClass = 3;
    a.PlayerLevel = 6;
    a.PlayerExp = 340;
    a.SoftCurrency = 1500;
    a.HardCurrency = 45;
    a.Unlocks = {true, false, false, true};
    a.PlayerRating = 777;
    a.GamesCompleted = 31;
    a.Stats = {1, 2, 3, 4, 5, 6, 7, 8};
    a.IsPayer = true;
    a.QuestPoints = 12;
    a.QuestsSpecialRewardRequiredPoints = 30;
    a.QuestsSpecialRewardProductID = 'w';
    a.QuestsRefreshAt = NOW + 3600;
    a.DoubleGoldUntil = NOW + 600;
    a.ProgressiveRewardAt = NOW + 900;
    a.ProgressiveRewardCurrentIndex = 2;
    a.DealsRefreshAt = NOW + 4000;
    a.TimedChestSpeedupAt = NOW + 1800;
    a.SeasonCounterPlayer = 3;
    a.Skills = {{1, {3, 12}}, {18, {1, 0}}};
    a.Loadout = {{100, 1}, {101, 18}};
    // The unused middle slot has to keep its place on the wire, so that the third quest is still
    // read as the third.
    a.Quests = {QuestSlot{"q01", 2, 0}, QuestSlot{}, QuestSlot{"q03", 1, 1}};
    // An end time of -1 is not a moment to count down from: it reaches the client as -1, not as an
    // expired 0.
    a.Chests = {ChestSlot{0, "w", -1}, ChestSlot{1, "s", NOW + 120}};
    a.Deals = {DealOffer{"a", "d1", "fireboltxp", 120, 0, 5, false}, DealOffer{"b", "d2", "healxp", 40, 1, 2, true}};
    return a;
}

// What the client should read from FullAccount at NOW, written out by hand. Timers are
// differences: QuestsRefreshAt of NOW + 3600 becomes 3600.
ClassConfirmMessage FullClassConfirm() {
    ClassConfirmMessage m;
    m.ClientID = 7;
    m.Nickname = "Aria";
    m.FriendToken = "C47152";
    m.HeroClass = HeroClasses::WARLOCK;
    m.CurrentHost = "local";
    m.IsPayer = true;
    m.QuestsSpecialRewardRequiredPoints = 30;
    m.QuestsSpecialRewardProductID = 'w';
    m.QuestPoints = 12;
    m.QuestsSecondsLeft = 3600;
    m.DoubleGoldSecondsLeft = 600;
    m.ProgressiveRewardSecondsLeft = 900;
    m.ProgressiveRewardCurrentIndex = 2;
    m.SkillCards = "1-3-12$18-1-0";
    m.EquippedSkills = "100:1!101:18";
    // The wire puts the offer's second field first: DealOffer{"a", "d1", ...} travels as d1:a:...,
    // and the flag at the end as 0 or 1.
    m.DailyDeals = "d1:a:fireboltxp:120:0:5:0$d2:b:healxp:40:1:2:1";
    m.VesionUpgradedNumber = 0;
    m.DealsSecondsLeft = 4000;
    m.TimedChestSpeedupSeconds = 1800;
    m.SeasonRemainSeconds = 86400;
    // The running season comes from the SeasonState and the player's own from the account; 4 and 3
    // differ so that a mix-up shows.
    m.SeasonCounter = 4;
    m.SeasonCounterPlayer = 3;
    return m;
}

PlayerDataMessage FullPlayerData() {
    PlayerDataMessage m;
    m.ClientID = 7;
    m.PlayerLevel = 6;
    m.PlayerExp = 340;
    m.SoftCurrency = 1500;
    m.HardCurrency = 45;
    m.ClassUnlocks = "1001";
    m.PlayerRating = 777;
    m.GamesCompleted = 31;
    // Three slots joined by '-', the empty one leaving nothing between its two separators.
    m.Quests = "q01=2=0--q03=1=1";
    // Kind, seconds left, slot: the chest in slot 1 ending at NOW + 120 is s|120|1.
    m.TimedChests = "w|-1|0$s|120|1";
    m.Friends = 'n';
    m.PlayerStats = "1$2$3$4$5$6$7$8";
    return m;
}

struct Case {
    const char* Name;
    Account Stored;
    ClassConfirmMessage Confirm;
    PlayerDataMessage Data;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"full account", FullAccount(), FullClassConfirm(), FullPlayerData()});

    // Starts from the full values and changes the stored and the expected side together, so a
    // mismatch points at the fields touched here.
    Case empty{"empty lists", FullAccount(), FullClassConfirm(), FullPlayerData()};
    empty.Stored.Skills.clear();
    empty.Stored.Loadout.clear();
    empty.Stored.Deals.clear();
    empty.Stored.Quests = {};
    empty.Stored.Chests.clear();
    empty.Confirm.SkillCards.clear();
    empty.Confirm.EquippedSkills.clear();
    empty.Confirm.DailyDeals.clear();
    // Three empty quest slots still leave their two separators, while a chest list without entries
    // becomes the letter n.
    empty.Data.Quests = "--";
    empty.Data.TimedChests = 'n';
    cases.push_back(empty);

    // Timers that ran out read as 0; one beyond the 32-bit field reads as its largest value, not as garbage.
    Case timers{"expired and far timers", FullAccount(), FullClassConfirm(), FullPlayerData()};
    timers.Stored.QuestsRefreshAt = NOW - 10;
    timers.Stored.DoubleGoldUntil = 0;
    // The time left is 2147483648, one more than an int32_t holds; a plain cast would turn it
    // negative.
    timers.Stored.ProgressiveRewardAt = NOW + int64_t{MAX} + 1;
    timers.Stored.DealsRefreshAt = std::numeric_limits<int64_t>::max() / 2;
    // Four times MAX is 8589934588 seconds, whose low 32 bits read as -4, so a cut-off value could
    // pass for a special one.
    timers.Stored.Chests = {ChestSlot{2, "g", NOW + int64_t{MAX} * 4}};
    timers.Confirm.QuestsSecondsLeft = 0;
    timers.Confirm.DoubleGoldSecondsLeft = 0;
    timers.Confirm.ProgressiveRewardSecondsLeft = MAX;
    timers.Confirm.DealsSecondsLeft = MAX;
    timers.Data.TimedChests = "g|" + std::to_string(MAX) + "|2";
    cases.push_back(timers);

    Case extremes{"32-bit extremes", FullAccount(), FullClassConfirm(), FullPlayerData()};
    extremes.Stored.IsPayer = false;
    extremes.Stored.PlayerLevel = MAX;
    extremes.Stored.SoftCurrency = MAX;
    // The lowest value has no positive counterpart in 32 bits, so reading the digits first and
    // negating afterwards would overflow.
    extremes.Stored.HardCurrency = std::numeric_limits<int32_t>::min();
    // The mirror image of the full account's 1001, so each position is seen both locked and
    // unlocked.
    extremes.Stored.Unlocks = {false, true, true, false};
    extremes.Confirm.IsPayer = false;
    extremes.Data.PlayerLevel = MAX;
    extremes.Data.SoftCurrency = MAX;
    extremes.Data.HardCurrency = std::numeric_limits<int32_t>::min();
    extremes.Data.ClassUnlocks = "0110";
    cases.push_back(extremes);
    return cases;
}

// Going through the text drops whatever the sent packet holds beyond it, so the client side sees
// what a real connection would deliver.
MsgPacket OverTheWire(const MsgPacket& kSent) { return MsgPacket(std::string_view(kSent.ToString())); }

TEST(ServerProfileMessages, TheClientReadsBackWhatTheAccountHolds) {
    const SeasonState season{4, NOW + 86400};
    for (const Case& c : Cases()) {
        const MsgPacket confirm = ProfileMessages::ClassConfirm(7, c.Stored, season, "local", NOW);
        EXPECT_TRUE(ClassConfirmMessage::Read(OverTheWire(confirm)) == c.Confirm) << c.Name << ": " << confirm.ToString();
        const MsgPacket data = ProfileMessages::UpdatePlayerData(7, c.Stored, NOW);
        EXPECT_TRUE(PlayerDataMessage::Read(OverTheWire(data)) == c.Data) << c.Name << ": " << data.ToString();
    }
}

}  // namespace
}  // namespace vornith::server::test
