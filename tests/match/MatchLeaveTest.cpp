/*
 * Covers the ways a match ends or loses a hero: this client leaving, being taken out or
 * disconnecting, and another player leaving or disconnecting. The tests log in, start the same
 * roster and then call LeaveMatch or send an 'i' or 'd' packet whose number names the player
 * concerned. Number 7 is the local client and clears the stage, while 23 removes Bob alone.
 */
#include <thread>

#include "MatchFixture.h"

namespace vornith::matchtest {
namespace {

using namespace std::chrono_literals;

// Room 42 with the local client on Blue (44) against Bob and Bot1 on Red (66), so Heroes() starts
// with two entries.
constexpr const char* START = "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}";

TEST_F(MatchTest, LeavingSendsALeaveAndClearsTheStageAtOnce) {
    LoginAsMerlin();
    StartMatch(START);
    TheMatch().LeaveMatch();
    EXPECT_EQ(TheMatch().m_iGameRoomID, -1);
    EXPECT_FALSE(TheMatch().IsGameplayStarted());
    EXPECT_FALSE(Player().IsPlaying);
    EXPECT_TRUE(Logged("leaving match.."));
    // The room number and the playing flags are checked before this frame, the removed hero
    // objects and the scene after it.
    Frame();
    EXPECT_TRUE(TheMatch().Heroes().empty());
    EXPECT_EQ(m_pWorld->scene().Find("User_23"), nullptr) << "the hero objects are gone";
    EXPECT_FALSE(Active("Enviroment"));
    EXPECT_TRUE(Active("OffgameEnv"));
    ASSERT_TRUE(WaitForSent('h', 1));
    EXPECT_EQ(Sent('h')[0], "{h7}");
}

TEST_F(MatchTest, AnotherPlayerLeavingTakesOnlyThatHeroAndBotsAndStrangersAreIgnored) {
    LoginAsMerlin();
    StartMatch(START);
    m_pPeer->SendFrame("{i901}");
    m_pPeer->SendFrame("{i555}");
    // Messages are handled in order, so once 23 has gone, 901 and 555 have been dealt with too. A
    // count of one therefore shows that the bot stayed.
    ASSERT_TRUE(SendAndStepUntil("{i23}", [&] { return Heroes().size() == 1; }));
    EXPECT_TRUE(Logged("Your opponent left the match! 23"));
    EXPECT_FALSE(Logged("Your opponent left the match! 901")) << "bots do not leave";
    EXPECT_FALSE(Logged("555"));
    EXPECT_EQ(Heroes()[0]->Nickname, "Bot1");
    Frame();
    EXPECT_EQ(m_pWorld->scene().Find("User_23"), nullptr);
    EXPECT_TRUE(Player().IsPlaying);
    EXPECT_TRUE(TheMatch().IsGameplayStarted());
}

TEST_F(MatchTest, AnotherPlayersDisconnectTakesThatHero) {
    LoginAsMerlin();
    StartMatch(START);
    ASSERT_TRUE(SendAndStepUntil("{d23}", [&] { return Heroes().size() == 1; }));
    EXPECT_EQ(Heroes()[0]->Nickname, "Bot1");
    EXPECT_TRUE(Player().IsPlaying);
    EXPECT_TRUE(m_pManager->Client()->IsConnected());
}

TEST_F(MatchTest, BeingTakenOutOfTheMatchClearsTheStage) {
    LoginAsMerlin();
    StartMatch(START);
    ASSERT_TRUE(SendAndStepUntil("{i7}", [&] { return !Player().IsPlaying; }));
    EXPECT_TRUE(Logged("You have left the match! 7"));
    EXPECT_FALSE(TheMatch().IsGameplayStarted());
    Frame();
    EXPECT_TRUE(TheMatch().Heroes().empty());
    EXPECT_FALSE(Active("Enviroment"));
}

TEST_F(MatchTest, AfterThisClientsOwnDisconnectANewRequestGoesOut) {
    LoginAsMerlin();
    StartMatch(START);
    ASSERT_TRUE(SendAndStepUntil("{d7}", [&] { return TheMatch().Heroes().empty(); }));
    EXPECT_FALSE(TheMatch().IsGameplayStarted());
    EXPECT_FALSE(Player().IsPlaying);
    EXPECT_EQ(TheMatch().m_iGameRoomID, -1) << "no room survives the session";
    EXPECT_FALSE(Active("Enviroment"));
    // The session logs in again on the same connection, then asks for a match.
    m_pPeer->SendFrame("{a7_gcd-1.5}");
    ConfirmClass(
        "{f7_Merlin_C12345_2_eu-1_0_30_g_5_3600_0_7200_1_1-3-12$18-1-0$26-0-5_200:1!201:18!-1:4_"
        "d1:0:fireboltxp:50:0:10:0$d2:1:potionxp:5:1:1:1_0_86400_600_1209600_3_2}");
    // Calling RequestMatch directly skips the random wait of a button press, so one frame is
    // enough. The missing log line below shows that the old room no longer blocks a request.
    TheMatch().RequestMatch();
    Frame();
    EXPECT_TRUE(WaitForSent('g', 1));
    EXPECT_FALSE(Logged("cannot request match another one is already in  progress!"));
}

}  // namespace
}  // namespace vornith::matchtest
