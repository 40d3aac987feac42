/*
 * Checks when a match request leaves the client: after a random wait that depends on the mode,
 * once per press, and not after leaving or while a room is held. Game time passes only through
 * stepped frames, whereas texts reach the peer in real time. That is why short sleeps come before
 * the checks that nothing was sent.
 */
#include <thread>

#include "MatchFixture.h"

namespace vornith::matchtest {
namespace {

using namespace std::chrono_literals;

TEST_F(MatchTest, ARequestGoesOutOnlyAfterItsModesRandomWaitWithTheModeNicknameAndClass) {
    struct Case {
        GameplayTypes Mode;
        float Min, Max;
        const char* Text;
    };
    const Case cases[] = {
        {GameplayTypes::PRACTICE, 2.0f, 4.0f, "{g7_PRACTICE_Merlin_PRIEST_000}"},
        {GameplayTypes::DUEL, 3.0f, 6.5f, "{g7_DUEL_Merlin_PRIEST_000}"},
        {GameplayTypes::DEATHMATCH, 4.0f, 9.5f, "{g7_DEATHMATCH_Merlin_PRIEST_000}"},
        {GameplayTypes::WARSONG, 4.0f, 9.5f, "{g7_WARSONG_Merlin_PRIEST_000}"},
        {GameplayTypes::BRAWL, 2.8f, 7.3f, "{g7_BRAWL_Merlin_PRIEST_000}"},
    };
    LoginAsMerlin();
    // Sent() returns the texts of the whole test, so the expected count grows with each case.
    size_t sent = 0;
    for (const Case& c : cases) {
        TheMatch().RequestMatchClick(c.Mode);
        float elapsed = 0;
        // Stops just short of the earliest allowed moment, and elapsed carries over into the
        // second loop, which runs to one frame past the latest. For DUEL the request must fall
        // between 3.0 and 6.5 seconds.
        for (; elapsed + FRAME < c.Min; elapsed += FRAME) Frame();
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(Sent('g').size(), sent) << "too early for " << c.Text;
        for (; elapsed < c.Max + FRAME; elapsed += FRAME) Frame();
        ASSERT_TRUE(WaitForSent('g', sent + 1)) << "nothing within the wait for " << c.Text;
        EXPECT_EQ(Sent('g').back(), c.Text);
        ++sent;
    }
    // Ten seconds outlast the longest wait of 9.5, so a second request from any case would have
    // shown up.
    Frames(10.0f);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Sent('g').size(), sent) << "one request per press";
}

TEST_F(MatchTest, AnotherPressRestartsTheWaitAndSendsOneRequest) {
    LoginAsMerlin();
    TheMatch().RequestMatchClick(GameplayTypes::DEATHMATCH);
    // DEATHMATCH waits at least 4 seconds, so nothing has gone out after 3. PRACTICE then needs at
    // most 4 of the next 5 seconds, and the last 8 carry the test past the point where the first
    // press could still fire.
    Frames(3.0f);
    TheMatch().RequestMatchClick(GameplayTypes::PRACTICE);
    Frames(5.0f);
    ASSERT_TRUE(WaitForSent('g', 1));
    Frames(8.0f);
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(Sent('g').size(), 1u);
    EXPECT_EQ(Sent('g')[0], "{g7_PRACTICE_Merlin_PRIEST_000}");
}

TEST_F(MatchTest, LeavingDuringTheWaitSendsALeaveAndNeverTheRequest) {
    LoginAsMerlin();
    TheMatch().RequestMatchClick(GameplayTypes::DUEL);
    Frames(1.0f);
    TheMatch().OnLeaveClick();
    // With the first second this makes 9, beyond DUEL's longest wait of 6.5, so a request that
    // survived the leave would have been sent.
    Frames(8.0f);
    ASSERT_TRUE(WaitForSent('h', 1));
    EXPECT_EQ(Sent('h')[0], "{h7}");
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(Sent('g').empty());
}

TEST_F(MatchTest, NoSecondRequestWhileARoomIsHeldAndWaitingMarksTheMatchAsStarted) {
    LoginAsMerlin();
    ASSERT_TRUE(SendAndStepUntil("{m7_7_ArenaRuins}", [&] { return TheMatch().IsMatchingOrPlaying(); }));
    EXPECT_TRUE(Logged("OnWaitingForMatch ---> gameplay=DEATHMATCH"));
    Frame();
    EXPECT_FALSE(m_pManager->Client()->IsReadPauseOn()) << "the match's messages are not paced";

    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    TheMatch().RequestMatch();
    Frames(0.2f);
    EXPECT_TRUE(Logged("cannot request match another one is already in  progress!"));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(Sent('g').empty());
}

}  // namespace
}  // namespace vornith::matchtest
