/*
 * Plays a brawl with four scripted clients against one in-process server and checks that their
 * accounts of it match. PlayUntil drives the clients, first until each has seen the start, then
 * until each shows its results, and the checks read the SeenMatch records it leaves behind.
 */
#include <gtest/gtest.h>

#include "ClientsInOneMatch.h"
#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith::multiplayertest {
namespace {

using namespace std::chrono_literals;
using sessiontest::TheMatch;

// Four players and two bots fight a short brawl to its end; every hit kills, so the score moves.
TEST(BrawlTogetherTest, FourClientsPlayABrawlToTheEndAndAgreeOnItsScoreAndResults) {
    ClientsInOneMatch game("brawl-together", 4, [](server::ServerOptions& kOptions) {
        kOptions.OpenUnlocks = true;
        server::MatchRules& rules = kOptions.Rules.Match;
        rules.FillWait = 3s;
        rules.HeroHealth = 1;
        rules.Brawl.MatchSeconds = 30;
        rules.Brawl.PointsToWin = 99;
        rules.Brawl.RespawnSeconds = 0.5f;
    });
    ASSERT_TRUE(game.LogInAll());
    game.RequestAll(GameplayTypes::BRAWL);
    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::Started); }, 30s));
    // Heroes() leaves out the client's own hero, so six in the room count as five.
    for (size_t i = 0; i < game.Count(); ++i)
        EXPECT_EQ(TheMatch(game.Client(i)).Heroes().size(), 5u) << "four players and two bots in one room";

    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::ResultsShown); }, 40s));
    ExpectAgreement(game, game.Remaining());

    const SeenMatch& first = game.Seen(0);
    int deaths[2] = {0, 0};
    // Index 0 collects Blue's deaths and index 1 the other side's, so Red's points must equal
    // deaths[0]. One client's record will do, as ExpectAgreement has compared its points and
    // deaths with the others'.
    for (const auto& [id, count] : first.Deaths) deaths[first.Teams.at(id) == PlayerTeams::Blue ? 0 : 1] += count;
    for (size_t i = 0; i < game.Count(); ++i) EXPECT_TRUE(game.Seen(i).PlayerCastSeen) << "client " << i + 1;
    EXPECT_EQ(first.Points(PlayerTeams::Red), deaths[0]) << "every death scores for the other side";
    EXPECT_EQ(first.Points(PlayerTeams::Blue), deaths[1]);
    for (size_t i = 0; i < game.Count(); ++i) EXPECT_TRUE(game.LeaveResults(i)) << "client " << i + 1;
}

}  // namespace
}  // namespace vornith::multiplayertest
