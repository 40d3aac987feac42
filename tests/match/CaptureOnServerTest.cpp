#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "InProcessGame.h"
#include "WalkRoute.h"
#include "engine/core/Math.h"
#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith::matchtest {
namespace {

using namespace std::chrono_literals;
using sessiontest::HeadlessClient;
using sessiontest::InProcessServer;
using sessiontest::Own;
using sessiontest::RouteWalker;
using sessiontest::StepAllUntil;
using sessiontest::TheMatch;

// Capture the flag between two players and the bots that fill the sides, on the shipped WarsongValley (bases at
// (0, -24) for Blue and (0, 24) for Red, the flag at the centre). Every mode is open to the fresh accounts.
class CaptureOnServerTest : public ::testing::Test {
protected:
    InProcessServer m_kServer{"capture", [](server::ServerOptions& kOptions) {
                                  kOptions.DevMode = true;
                                  // Long enough for both requests, which leave after random waits of up to 9.5 s.
                                  kOptions.Rules.Match.FillWait = 8s;
                              }};
    HeadlessClient m_kMerlin{m_kServer.Root() / "merlin", "Merlin", m_kServer.Port(), true};
    HeadlessClient m_kMorgana{m_kServer.Root() / "morgana", "Morgana", m_kServer.Port(), true};

    bool StepBothUntil(const std::function<bool()>& fnDone) { return StepAllUntil({&m_kMerlin, &m_kMorgana}, fnDone); }
};

bool FlagShown(HeadlessClient& kClient) {
    const engine::GameObject* flag = TheMatch(kClient).Stage().Root(MatchStage::CENTER_FLAG);
    return flag && flag->activeSelf();
}

TEST_F(CaptureOnServerTest, APlayerTakesTheCentreFlagHomeAndBothClientsSeeTheCapture) {
    HeadlessClient& merlin = m_kMerlin;
    HeadlessClient& morgana = m_kMorgana;
    ASSERT_TRUE(StepBothUntil([&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));

    TheMatch(merlin).RequestMatchClick(GameplayTypes::WARSONG);
    TheMatch(morgana).RequestMatchClick(GameplayTypes::WARSONG);
    ASSERT_TRUE(StepBothUntil([&] {
        return Own(merlin).CanMove() && Own(morgana).CanMove() && FlagShown(merlin) && FlagShown(morgana);
    })) << "both play one match, and the server shows the flag";
    ASSERT_EQ(TheMatch(merlin).m_iGameRoomID, TheMatch(morgana).m_iGameRoomID);
    EXPECT_EQ(TheMatch(merlin).GetCurrentMapName(), "WarsongValley");
    EXPECT_EQ(TheMatch(merlin).Heroes().size(), 3u) << "two a side, bots filling";

    Hero& carrier = Own(merlin);
    Hero* copy = TheMatch(morgana).GetHero(carrier.HeroID);
    ASSERT_NE(copy, nullptr);
    // Round the fallen column and the walls, as a player walks.
    RouteWalker walk;
    walk.Head(carrier, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(StepBothUntil([&] {
        walk.Step(carrier);
        return carrier.HasFlag && copy->HasFlag;
    })) << "the touch at the centre is reported, and the server makes Merlin the carrier on both clients";
    EXPECT_FALSE(FlagShown(merlin));
    EXPECT_FALSE(FlagShown(morgana));

    const float home = carrier.GetTeam() == PlayerTeams::Blue ? -24.0f : 24.0f;
    walk.Head(carrier, {0.0f, 0.0f, home});
    ASSERT_TRUE(StepBothUntil([&] {
        walk.Step(carrier);
        return !carrier.HasFlag && !copy->HasFlag;
    })) << "carried into its own base, the flag is captured";
    EXPECT_FALSE(TheMatch(merlin).gameEndedReceived) << "one capture of three";
    ASSERT_TRUE(StepBothUntil([&] { return FlagShown(merlin) && FlagShown(morgana); }))
        << "the flag comes back at the centre";
}

}  // namespace
}  // namespace vornith::matchtest
