/*
 * Takes two headless clients through a short duel on a real server in the same process: login,
 * matchmaking, one walk, the end by the clock and the return to an empty stage. Each stage waits
 * for a condition on both clients while they are stepped together, since a message from one
 * reaches the other through the server after an unknown number of steps. The stages build on each
 * other, so a failed wait stops the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "InProcessGame.h"
#include "engine/core/Math.h"
#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith::matchtest {
namespace {

using namespace std::chrono_literals;
using sessiontest::HeadlessClient;
using sessiontest::InProcessServer;
using sessiontest::Opponent;
using sessiontest::Own;
using sessiontest::StepAllUntil;
using sessiontest::TheMatch;

// The duel's rules shortened for a test; a fresh account may not duel yet, so the server opens every mode.
class DuelOnServerTest : public ::testing::Test {
protected:
    InProcessServer m_kServer{"duel", [](server::ServerOptions& kOptions) {
                                  kOptions.DevMode = true;
                                  kOptions.Rules.Match.FillWait = 60s;
                                  // Six seconds must cover the walk of two units, yet stay short,
                                  // because the test waits for the clock to run out.
                                  kOptions.Rules.Match.Duel.MatchSeconds = 6;
                              }};
    // Each client has its own folder under the server's root, so their stored data stays apart.
    HeadlessClient m_kMerlin{m_kServer.Root() / "merlin", "Merlin", m_kServer.Port(), true};
    HeadlessClient m_kMorgana{m_kServer.Root() / "morgana", "Morgana", m_kServer.Port(), true};

    bool StepBothUntil(const std::function<bool()>& fnDone) { return StepAllUntil({&m_kMerlin, &m_kMorgana}, fnDone); }
};

TEST_F(DuelOnServerTest, TwoPlayersSeeEachOtherMoveUntilTheClockEndsTheirDuel) {
    HeadlessClient& merlin = m_kMerlin;
    HeadlessClient& morgana = m_kMorgana;
    ASSERT_TRUE(StepBothUntil([&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));

    TheMatch(merlin).RequestMatchClick(GameplayTypes::DUEL);
    TheMatch(morgana).RequestMatchClick(GameplayTypes::DUEL);
    // An opponent can appear before movement is allowed, so both are awaited; a Move sent too
    // early might have no effect.
    ASSERT_TRUE(StepBothUntil([&] {
        return Opponent(merlin) && Opponent(morgana) && Own(merlin).CanMove() && Own(morgana).CanMove();
    })) << "both are placed in one duel, and the server's first status lets them move";
    EXPECT_EQ(TheMatch(merlin).m_iGameRoomID, TheMatch(morgana).m_iGameRoomID);
    EXPECT_EQ(TheMatch(merlin).GetCurrentMapName(), TheMatch(morgana).GetCurrentMapName());
    EXPECT_EQ(Opponent(merlin)->Nickname, "Morgana");
    EXPECT_EQ(Opponent(morgana)->Nickname, "Merlin");
    // Sides are relative to the viewer: Morgana is an enemy on Merlin's screen.
    EXPECT_EQ(Opponent(merlin)->PlayerType, Hero::PlayerTypes::Enemy);

    // Merlin walks; Morgana's copy of him follows within the snap distance of where he is.
    const engine::Vector3 start = Own(merlin).transform().position();
    const engine::Vector3 goal{start.x + 2.0f, start.y, start.z};
    Own(merlin).Move(goal.x, goal.y, goal.z, 0.0f);
    ASSERT_TRUE(StepBothUntil([&] {
        // The copy is checked for null before its position is read. The wait ends once it is
        // within 0.3 of the goal, and the same limit is then applied to Merlin's own hero.
        const Hero* copy = Opponent(morgana);
        return copy && engine::Vector3::Distance(copy->transform().position(), goal) < 0.3f;
    })) << "the other client sees the move";
    EXPECT_LT(engine::Vector3::Distance(Own(merlin).transform().position(), goal), 0.3f);

    ASSERT_TRUE(StepBothUntil([&] {
        return TheMatch(merlin).gameEndedReceived && TheMatch(morgana).gameEndedReceived;
    })) << "the server's clock ends the duel";
    // Who wins isn't fixed, as nobody fights. It is enough that each client received some valid
    // result.
    EXPECT_NE(TheMatch(merlin).gameResult, GameResultsTypes::invalid);
    EXPECT_NE(TheMatch(morgana).gameResult, GameResultsTypes::invalid);

    ASSERT_TRUE(StepBothUntil([&] {
        return TheMatch(merlin).Heroes().empty() && TheMatch(morgana).Heroes().empty() &&
               !TheMatch(merlin).IsMatchingOrPlaying() && !TheMatch(morgana).IsMatchingOrPlaying();
    })) << "both clear the stage after the end sequence";
    for (HeadlessClient* client : {&merlin, &morgana}) {
        // -1 stands for no room. Together with the cleared playing flag and a time scale of 1,
        // normal speed, it shows that nothing of the match or its end sequence lingers.
        EXPECT_EQ(TheMatch(*client).m_iGameRoomID, -1);
        EXPECT_FALSE(Own(*client).IsPlaying);
        EXPECT_EQ(client->World().time().timeScale, 1.0f);
    }
}

}  // namespace
}  // namespace vornith::matchtest
