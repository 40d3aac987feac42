/*
 * Plays capture the flag with four scripted clients on one in-process server until the results
 * show, then checks that the clients agree and that someone scored.
 */
#include <gtest/gtest.h>

#include "ClientsInOneMatch.h"
#include "match/Match.h"

namespace vornith::multiplayertest {
namespace {

using namespace std::chrono_literals;
using sessiontest::TheMatch;

// Four players and two bots play capture the flag to its end, every player running for the flag.
TEST(CaptureTogetherTest, FourClientsPlayCaptureTheFlagToTheEndAndAgreeOnTheCaptures) {
    ClientsInOneMatch game("capture-together", 4, [](server::ServerOptions& kOptions) {
        kOptions.OpenUnlocks = true;
        server::MatchRules& rules = kOptions.Rules.Match;
        rules.FillWait = 3s;
        // Two sides of three make six places: four for the players and two for the bots.
        rules.Warsong.TeamSize = 3;
        rules.Warsong.MatchSeconds = 40;
        rules.Warsong.PointsToWin = 2;
        rules.Warsong.RespawnSeconds = 1.0f;
    });
    ASSERT_TRUE(game.LogInAll());
    game.RequestAll(GameplayTypes::WARSONG);
    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::Started); }, 30s));
    for (size_t i = 0; i < game.Count(); ++i) EXPECT_EQ(TheMatch(game.Client(i)).Heroes().size(), 5u);

    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::ResultsShown); }, 60s));
    ExpectAgreement(game, game.Remaining());
    const SeenMatch& first = game.Seen(0);
    // The sum of both sides' points is checked because either side may have made the capture.
    EXPECT_GT(first.OwnPoints + first.EnemyPoints, 0) << "a flag was captured";
    for (size_t i = 0; i < game.Count(); ++i) EXPECT_TRUE(game.LeaveResults(i)) << "client " << i + 1;
}

}  // namespace
}  // namespace vornith::multiplayertest
