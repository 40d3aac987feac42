/*
 * Follows a match from the server's end message to the cleared stage. The tests start a match,
 * send updates through the peer and check the stored result, the slowed clock and the later
 * clean-up, including a new match that arrives before the clean-up is due.
 */
#include "MatchFixture.h"

namespace vornith::matchtest {
namespace {

constexpr const char* START = "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}";
// For client 7 in room 42. After the two clock numbers come the end flag 1, the result 1 for a
// win, 120 gold, 45 experience and the new rating 312; the last field, w, is the chest.
constexpr const char* END = "{k7_42_185_300_1_1_120_45_312_C77777_w}";

TEST_F(MatchTest, UpdatesOfAnotherRoomAreDroppedAndNothingCountsAfterTheEnd) {
    LoginAsMerlin();
    StartMatch(START);
    // This update carries the end flag but names room 41. Waiting for the log line proves that it
    // was handled; otherwise the checks below could pass merely because nothing had arrived yet.
    ASSERT_TRUE(SendAndStepUntil("{k7_41_185_300_1_2_0_0_0_n_none}",
                                 [&] { return Logged("(41) received update of room not in mine was 42"); }));
    EXPECT_FALSE(TheMatch().gameEnded);
    EXPECT_EQ(TheMatch().m_iGameRoomID, 42);

    m_pPeer->SendFrame("{k7_42_60_300_0_0_0_0_0_n_none}");
    Sync();
    EXPECT_FALSE(TheMatch().gameEnded) << "a clock update without the end flag";

    ASSERT_TRUE(SendAndStepUntil(END, [&] { return TheMatch().gameEndedReceived; }));
    EXPECT_EQ(TheMatch().gameResult, GameResultsTypes::win);
    EXPECT_EQ(TheMatch().gameRewardsGold, 120);
    EXPECT_EQ(TheMatch().gameRewardsXp, 45);
    EXPECT_EQ(TheMatch().gameRewardChest, "w");
    EXPECT_EQ(Player().PlayerRating, 312);

    // A second end, for the room that is now -1 too, changes nothing and does not end the match again.
    m_pPeer->SendFrame("{k7_-1_0_0_1_2_999_999_1_n_none}");
    Sync();
    EXPECT_EQ(TheMatch().gameResult, GameResultsTypes::win);
    EXPECT_EQ(Player().PlayerRating, 312);
    size_t ended = 0;
    // Each comparison adds 0 or 1, which counts the matching log lines.
    for (const std::string& line : LogLines()) ended += line == "----- GAME ENDED !";
    EXPECT_EQ(ended, 1u);
}

TEST_F(MatchTest, TheEndSlowsTimeForOneAndAHalfSecondsThenClearsTheStageTwoSecondsLater) {
    LoginAsMerlin();
    StartMatch(START);
    ASSERT_TRUE(SendAndStepUntil(END, [&] { return TheMatch().gameEnded; }));

    engine::Time& time = m_pWorld->time();
    EXPECT_EQ(TheMatch().m_iGameRoomID, -1);
    EXPECT_FALSE(TheMatch().InputsEnabled);
    EXPECT_FALSE(TheMatch().IsInputAccepted()) << "input is off at once";
    EXPECT_FLOAT_EQ(time.timeScale, Match::GAME_ENDED_TIME_SCALE);
    EXPECT_TRUE(Player().IsPlaying);

    float slowed = 0;
    // The limit of 5 s ends the loop should time never return to full speed. FRAME is real time:
    // 0.3 s of game time at a scale of 0.2 takes 1.5 s.
    while (time.timeScale < 1.0f && slowed < 5.0f) {
        Frame();
        slowed += FRAME;
    }
    EXPECT_NEAR(slowed, 1.5f, FRAME + 1e-3f) << "0.3 s of game time at a fifth of the speed";
    EXPECT_TRUE(Player().IsPlaying) << "the results wait";

    float shown = 0;
    while (Player().IsPlaying && shown < 5.0f) {
        Frame();
        shown += FRAME;
    }
    EXPECT_NEAR(shown, 2.0f, FRAME + 1e-3f);
    Frame();
    EXPECT_TRUE(TheMatch().Heroes().empty());
    EXPECT_FALSE(TheMatch().IsGameplayStarted());
    EXPECT_FALSE(Active("Enviroment"));
    EXPECT_TRUE(Active("OffgameCamera"));
    EXPECT_FALSE(Active("IngameCamera"));
    EXPECT_FALSE(Player().gameObject().activeSelf());
    // The pause may start one frame later, so a further frame is run only if the first look finds
    // it off.
    EXPECT_TRUE(m_pManager->Client()->IsReadPauseOn() || (Frame(), m_pManager->Client()->IsReadPauseOn()));
}

TEST_F(MatchTest, ANewMatchDuringTheEndSequenceEndsItAndTimeRunsAtFullSpeed) {
    LoginAsMerlin();
    StartMatch(START);
    ASSERT_TRUE(SendAndStepUntil(END, [&] { return TheMatch().gameEnded; }));
    ASSERT_FLOAT_EQ(m_pWorld->time().timeScale, Match::GAME_ENDED_TIME_SCALE);
    // The server takes this client out, and at once puts it in a new match.
    ASSERT_TRUE(SendAndStepUntil("{i7}", [&] { return !Player().IsPlaying; }));
    StartMatch("{l7_43_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    EXPECT_FLOAT_EQ(m_pWorld->time().timeScale, 1.0f);
    EXPECT_FALSE(TheMatch().gameEnded);
    // The old sequence would finish after 1.5 + 2 = 3.5 s, so 4 s is long enough to show that it
    // was dropped.
    Frames(4.0f);
    EXPECT_TRUE(Player().IsPlaying) << "the old sequence no longer clears the stage";
    EXPECT_EQ(TheMatch().m_iGameRoomID, 43);
}

}  // namespace
}  // namespace vornith::matchtest
