/*
 * Cuts two clients off in the middle of a capture the flag match and checks how the others carry
 * on. The scripts' Idle and SeeksFlag switches set the scene, so that the client driving the bots
 * is the one holding the flag when its connection ends. PlayUntil then waits for each consequence
 * in turn: the leaver's hero gone and the flag back, the bots casting again, and the results once
 * the lone player has left too.
 */
#include <gtest/gtest.h>

#include "ClientsInOneMatch.h"
#include "engine/core/GameObject.h"
#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith::multiplayertest {
namespace {

using namespace std::chrono_literals;
using sessiontest::Own;
using sessiontest::TheMatch;

bool FlagShown(sessiontest::HeadlessClient& kClient) {
    const engine::GameObject* flag = TheMatch(kClient).GetCenterFlag();
    return flag && flag->activeSelf();
}

// Capture the flag with four players, three of them on one side with the bots' driver, and two bots beside the lone
// player of the other side. The driver takes the flag and its connection ends; later the lone player's does.
TEST(CutOffMidMatchTest, ALeaversFlagDropsItsBotsGoToATeammateAndTheMatchEndsForTheOthers) {
    ClientsInOneMatch game("cut-off", 4, [](server::ServerOptions& kOptions) {
        kOptions.OpenUnlocks = true;
        server::MatchRules& rules = kOptions.Rules.Match;
        rules.FillWait = 3s;
        // The long clock and the high score keep the match from ending by itself before the second
        // cut.
        rules.Warsong.TeamSize = 3;
        rules.Warsong.MatchSeconds = 120;
        rules.Warsong.PointsToWin = 99;
        rules.Warsong.RespawnSeconds = 1.0f;
    });
    ASSERT_TRUE(game.LogInAll());
    // Nobody may go for the flag until the test knows which client drives the bots.
    for (size_t i = 0; i < game.Count(); ++i) game.Player(i).SeeksFlag = false;
    game.RequestAll(GameplayTypes::WARSONG);
    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::Started); }, 30s));

    // Count() is no valid index and so stands for not found, which the two ASSERT_LT checks rely
    // on.
    size_t driver = game.Count();
    size_t lone = game.Count();
    for (size_t i = 0; i < game.Count(); ++i) {
        if (Own(game.Client(i)).IsBotController) driver = i;
        if (game.Seen(i).Team == PlayerTeams::Red) lone = i;
    }
    ASSERT_LT(driver, game.Count()) << "one player drives the bots";
    ASSERT_LT(lone, game.Count()) << "one player stands beside the bots";
    // Both are noted now, because they are needed after the driver has been cut off.
    const int driverID = game.Seen(driver).OwnID;
    const PlayerTeams driverTeam = game.Seen(driver).Team;

    // The others stand still until the driver holds the flag: their ways round the obstacles cross the centre.
    for (size_t i = 0; i < game.Count(); ++i) game.Player(i).Idle = i != driver;
    game.Player(driver).SeeksFlag = true;
    const auto othersSeeCarrier = [&] {
        for (size_t i : game.Remaining()) {
            const Hero* copy = TheMatch(game.Client(i)).GetHero(driverID);
            if (!copy || !copy->HasFlag) return false;
        }
        return true;
    };
    ASSERT_TRUE(game.PlayUntil(othersSeeCarrier, 40s)) << "the driver carries the flag on every client";
    for (size_t i = 0; i < game.Count(); ++i) game.Player(i).Idle = false;

    game.Cut(driver);
    // Taken from the lone player's clock because BotCastAt is compared with it and is recorded on
    // that same clock.
    const float cutAt = game.Client(lone).World().time().time;
    // Remaining() no longer lists the driver, so only the three clients left have to see its hero
    // gone and the flag shown.
    const auto handledLeaver = [&] {
        for (size_t i : game.Remaining()) {
            if (TheMatch(game.Client(i)).GetHero(driverID) || !FlagShown(game.Client(i))) return false;
        }
        return true;
    };
    ASSERT_TRUE(game.PlayUntil(handledLeaver, 20s))
        << "the driver's hero is gone from every other client, and its flag is back at the centre";
    for (size_t i : game.Remaining()) {
        SCOPED_TRACE("client " + std::to_string(i + 1));
        EXPECT_FALSE(game.Seen(i).Ended);
        // The equality also demands that the lone player, on the other side, does not become a
        // driver.
        EXPECT_EQ(Own(game.Client(i)).IsBotController, game.Seen(i).Team == driverTeam)
            << "the driver's teammates take the bots over";
    }
    ASSERT_TRUE(game.PlayUntil([&] { return game.Seen(lone).BotCastAt > cutAt; }, 20s))
        << "the bots go on casting for their new driver";

    game.Cut(lone);
    ASSERT_TRUE(game.PlayUntil([&] { return game.AllSeen(&SeenMatch::ResultsShown); }, 20s));
    // The lone player's side has lost its last player, so the result must be winotherteamleft
    // whatever the points say.
    ExpectAgreement(game, game.Remaining(), true);
    for (size_t i : game.Remaining()) EXPECT_TRUE(game.LeaveResults(i)) << "client " << i + 1;
}

}  // namespace
}  // namespace vornith::multiplayertest
