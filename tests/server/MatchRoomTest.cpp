/*
 * Exercises the match room and the reward rules directly, without a server or sockets. The room
 * writes its frames to a recording output, which the tests query by recipient and frame letter.
 * Time is supplied by the tests, through Tick calls or explicit time points, so nothing waits on a
 * real clock. The reward tests apply a result to an account in memory and compare the balances.
 */
#include <gtest/gtest.h>

#include "RecordedOutput.h"
#include "ServerTestSupport.h"
#include "server/Content.h"
#include "server/Match.h"
#include "server/MatchRewards.h"

namespace vornith::server::test {
namespace {

using T = MsgPacket::MsgTypes;
using Clock = std::chrono::steady_clock;

// Bots get level -1, the sign by which the roster marks them. The status sets a speed of 5, on
// which the reach in the move test depends.
MatchHero Hero(int32_t iID, PlayerTeams eTeam, bool bBot = false) {
    MatchHero hero;
    hero.Entry =
        RosterEntry{std::string("H").append(std::to_string(iID)), iID, HeroClasses::WIZARD, eTeam, 0, bBot ? -1 : 1};
    hero.IsBot = bBot;
    hero.Status = HeroStatus{iID, 1000, 1000, 10, 5.0f, 0};
    return hero;
}

// A room of two players on Blue (1 drives the bots), one on Red and one bot on Red.
class MatchRoomTest : public ::testing::Test {
protected:
    MatchRoomTest()
        : m_kMatch(7, GameplayTypes::DEATHMATCH, "ArenaColosseum", m_kContent, m_kMode, m_kRules,
                   {Hero(1, PlayerTeams::Blue), Hero(2, PlayerTeams::Blue), Hero(3, PlayerTeams::Red),
                    Hero(FIRST_BOT_ID, PlayerTeams::Red, true)},
                   1, BotsDifficulties::EASY, m_kOutput) {}

    // Members are constructed in this order, and m_kMatch takes the others as arguments. It has to
    // stay last.
    Content m_kContent = Content::Load(FixtureContentDir());
    // Two points win and the match lasts 3 seconds, which the clock and score tests count on.
    ModeRules m_kMode{2, 2, 3};
    MatchRules m_kRules;
    RecordedOutput m_kOutput;
    Match m_kMatch;
};

TEST_F(MatchRoomTest, TheClockGoesToEveryPlayerEachSecondAndRunsOutOnTime) {
    m_kMatch.Start();
    EXPECT_EQ(m_kOutput.To(1, 'w').size(), 4u) << "a status for every hero, bots included";
    EXPECT_TRUE(m_kOutput.To(FIRST_BOT_ID, 'l').empty()) << "bots get nothing";
    // Counts the ticks that return false. The one that ends the match returns true and is not
    // counted, hence the + 1 below.
    int ticks = 0;
    while (!m_kMatch.Tick()) ++ticks;
    EXPECT_EQ(ticks + 1, 3 * TICKS_PER_SECOND);
    // Three updates show 3, 2 and 1 seconds left. No update with 0 is sent, since the room reports
    // the end through Tick's return value.
    EXPECT_EQ(m_kOutput.To(3, 'k'),
              (std::vector<std::string>{"{k3_7_3_3_0_0_0_0_0_n_none}", "{k3_7_2_3_0_0_0_0_0_n_none}",
                                        "{k3_7_1_3_0_0_0_0_0_n_none}"}));
}

// SecondsLater counts from the last accepted move, not from the previous row.
struct MoveCase {
    const char* Name;
    float X, Z;
    int32_t Rtt;
    float SecondsLater;
    bool Accepted;
};

TEST_F(MatchRoomTest, AMoveIsKeptAndPassedOnOnlyWithinAHerosReach) {
    // A fixed time point keeps the reach calculation the same on each run.
    const Clock::time_point t0{};
    ASSERT_TRUE(m_kMatch.OnMove(1, 0.0f, 0.0f, 30, t0)) << "the first report sets the position";
    // Speed 5: 0.5 s after the last report, 5 x (0.5 + 0.7) + 1 = 7 units are in reach.
    const MoveCase cases[] = {
        {"within reach", 6.9f, 0.0f, 30, 0.5f, true},
        {"beyond reach", 6.9f + 7.2f, 0.0f, 30, 0.5f, false},
        {"in reach after a longer silence", 6.9f + 14.0f, 0.0f, 30, 2.5f, true},
        {"outside the arena", 600.0f, 0.0f, 30, 100.0f, false},
        {"negative round trip", 21.0f, 0.0f, -1, 0.1f, false},
        {"absurd round trip", 21.0f, 0.0f, 60000, 0.1f, false},
    };
    float last = 0.0f;
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each row so that the counts below belong to this move alone.
        m_kOutput.Sent.clear();
        const auto at =
            t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(last + c.SecondsLater));
        EXPECT_EQ(m_kMatch.OnMove(1, c.X, c.Z, c.Rtt, at), c.Accepted);
        EXPECT_EQ(m_kOutput.To(2, 'o').size(), c.Accepted ? 1u : 0u);
        EXPECT_EQ(m_kOutput.To(3, 'o').size(), c.Accepted ? 1u : 0u);
        EXPECT_TRUE(m_kOutput.To(1, 'o').empty()) << "never echoed";
        // A refused move must leave both the position and its time as they were, so the base time
        // advances only on acceptance.
        if (c.Accepted) last += c.SecondsLater;
    }
    EXPECT_FALSE(m_kMatch.OnMove(FIRST_BOT_ID, 0.0f, 0.0f, 0, t0)) << "bots are never reported";
    EXPECT_FALSE(m_kMatch.OnMove(99, 0.0f, 0.0f, 0, t0)) << "not a hero of this room";
}

TEST_F(MatchRoomTest, TheBotsPassToTheLeaversTeammateAndALastPlayerLeavingEndsTheSide) {
    // The result tells whether the side has lost its last player. The flag selects the notice to
    // the others: false sends 'i' for leaving, true sends 'd' for a lost connection.
    EXPECT_FALSE(m_kMatch.RemovePlayer(1, false)) << "Blue keeps a player";
    EXPECT_EQ(m_kMatch.BotController(), 2);
    EXPECT_EQ(m_kOutput.To(2, 'i'), (std::vector<std::string>{"{i1}"}));
    EXPECT_TRUE(m_kOutput.To(1, 'i').empty());
    EXPECT_FALSE(m_kMatch.OnMove(1, 0.0f, 0.0f, 0, Clock::time_point{})) << "a leaver's moves are refused";
    EXPECT_TRUE(m_kMatch.RemovePlayer(3, true)) << "Red has only its bot left";
    EXPECT_EQ(m_kOutput.To(2, 'd'), (std::vector<std::string>{"{d3}"}));
    // A second removal returns false, so a caller does not end the match twice for one player.
    EXPECT_FALSE(m_kMatch.RemovePlayer(3, true)) << "only once";
    // With true the departure decides. The score is still 0 to 0, which would otherwise be a draw.
    EXPECT_EQ(m_kMatch.ResultFor(*m_kMatch.FindPlayer(2), true), GameResultsTypes::winotherteamleft);
}

// The score goes from 0:0 to 0:1, 1:1 and 2:1 for Blue. AddPoint returns true for the point that
// reaches the limit.
TEST_F(MatchRoomTest, TheScoreDecidesTheResult) {
    const MatchHero& blue = *m_kMatch.FindPlayer(1);
    const MatchHero& red = *m_kMatch.FindPlayer(3);
    EXPECT_EQ(m_kMatch.ResultFor(blue, false), GameResultsTypes::draw);
    EXPECT_FALSE(m_kMatch.AddPoint(PlayerTeams::Red));
    EXPECT_EQ(m_kMatch.ResultFor(red, false), GameResultsTypes::win);
    EXPECT_EQ(m_kMatch.ResultFor(blue, false), GameResultsTypes::lose);
    EXPECT_FALSE(m_kMatch.AddPoint(PlayerTeams::Blue));
    EXPECT_TRUE(m_kMatch.AddPoint(PlayerTeams::Blue)) << "two points win";
    EXPECT_EQ(m_kMatch.ResultFor(blue, false), GameResultsTypes::win);
}

// Rating, Exp and Chests describe the account before the match. Gold is the amount paid, while
// NewExp, Level and NewRating are the values afterwards.
struct RewardCase {
    const char* Name;
    GameplayTypes Mode;
    GameResultsTypes Result;
    int32_t Rating, Exp, Chests;
    int32_t Gold, NewExp, Level, NewRating;
    const char* Chest;
};

TEST(MatchRewardsTest, ResultsPayByModeAndRankAndFillTheChestSlots) {
    const Content content = Content::Load(FixtureContentDir());
    const MatchRules rules;
    const MatchRewards rewards(content, rules);
    // Fixture: "xprate" 100, so level 1 needs 100 experience; the duel is ranked, practice is not.
    const RewardCase cases[] = {
        {"duel win", GameplayTypes::DUEL, GameResultsTypes::win, 50, 0, 0, 30, 30, 1, 70, "w"},
        {"other side left", GameplayTypes::DUEL, GameResultsTypes::winotherteamleft, 0, 0, 0, 30, 30, 1, 20, "w"},
        {"win with the slots full", GameplayTypes::DUEL, GameResultsTypes::win, 0, 0, 4, 30, 30, 1, 20, "full"},
        {"duel loss at rating 10", GameplayTypes::DUEL, GameResultsTypes::lose, 10, 0, 0, 10, 10, 1, 0, "none"},
        {"draw", GameplayTypes::DUEL, GameResultsTypes::draw, 40, 0, 0, 15, 15, 1, 40, "none"},
        {"practice win", GameplayTypes::PRACTICE, GameResultsTypes::win, 40, 0, 0, 15, 15, 1, 40, "none"},
        {"a level completed", GameplayTypes::DUEL, GameResultsTypes::win, 0, 90, 0, 30, 20, 2, 20, "w"},
        {"a mode without a ranked tier", GameplayTypes::BRAWL, GameResultsTypes::win, 5, 0, 0, 30, 30, 1, 5, "none"},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Account account;
        account.SoftCurrency = 100;
        account.PlayerRating = c.Rating;
        account.PlayerExp = c.Exp;
        // Fills slots from 0 upwards, so 4 leaves no room for another chest.
        for (int32_t slot = 0; slot < c.Chests; ++slot) account.Chests.push_back(ChestSlot{slot, "g", -1});
        const MatchEnd end = rewards.Grant(account, c.Mode, c.Result);
        EXPECT_EQ(end.Gold, c.Gold);
        EXPECT_EQ(account.SoftCurrency, 100 + c.Gold);
        EXPECT_EQ(account.PlayerExp, c.NewExp);
        EXPECT_EQ(account.PlayerLevel, c.Level);
        // The end carries the resulting rating, not the change.
        EXPECT_EQ(end.Rating, c.NewRating);
        EXPECT_EQ(account.PlayerRating, c.NewRating);
        EXPECT_EQ(end.Chest, c.Chest);
        EXPECT_EQ(account.GamesCompleted, 1);
    }
}

TEST(MatchRewardsTest, ChestsTakeTheFirstFreeSlotAndBalancesStopAtTheLargest) {
    const Content content = Content::Load(FixtureContentDir());
    const MatchRules rules;
    const MatchRewards rewards(content, rules);
    Account account;
    // A duel win pays 30 where only 5 fit, so a plain addition would overflow. The balance must
    // stop at the maximum.
    account.SoftCurrency = std::numeric_limits<int32_t>::max() - 5;
    // Slot 1 is free between two taken ones. The new chest must get that index and also stand
    // between them in the list, which stays ordered by slot.
    account.Chests = {ChestSlot{0, "g", -1}, ChestSlot{2, "s", 100}};
    rewards.Grant(account, GameplayTypes::DUEL, GameResultsTypes::win);
    ASSERT_EQ(account.Chests.size(), 3u);
    EXPECT_EQ(account.Chests[1].SlotIndex, 1);
    EXPECT_EQ(account.Chests[1].ChestID, "w");
    EXPECT_EQ(account.SoftCurrency, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace vornith::server::test
