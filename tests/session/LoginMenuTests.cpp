/*
 * Checks how long the login screen lets a connection attempt or a login hang, and which text it
 * shows meanwhile. The tests run a client in fixed frames against the fixture's scripted peer,
 * then read the screen's own fields and count log lines. What the peer sends decides the case: no
 * connection yet, a login left unanswered, or one that gets as far as the main menu.
 */
#include "SessionFixture.h"
#include "session/UILoginMenu.h"

namespace vornith::sessiontest {
namespace {

// The second line is the start of the first, so a comparison of whole lines, as Count makes, is
// needed to tell them apart; the fixture's Logged looks for substrings and would mix them up.
constexpr const char* NOT_CONNECTED_LINE = "disconnecting for waitConnectTimer because not connected";
constexpr const char* TIMEOUT_LINE = "disconnecting for waitConnectTimer";

class LoginMenuTest : public SessionTest {
protected:
    UILoginMenu& Login() { return *m_pManager->Screens().GetUI<UILoginMenu>(); }

    int Count(std::string_view strLine) {
        int iCount = 0;
        for (const auto& line : LogLines()) iCount += line == strLine ? 1 : 0;
        return iCount;
    }

    // Frames until the login screen's wait is just past fSeconds (it restarts on its own, so this watches it).
    void StepWaitTo(float fSeconds) {
        // A thousand frames are about 33 s of game time, so a wait that never gets there ends in
        // the assertion below, not in an endless loop.
        for (int i = 0; i < 1000 && Login().waitConnectTimer < fSeconds; ++i) m_pWorld->Step();
        ASSERT_GE(Login().waitConnectTimer, fSeconds);
    }
};

TEST_F(LoginMenuTest, WithoutAConnectionTheWaitRestartsAboutEveryTwoSeconds) {
    // A first start makes no connection before the reconnect timer's five seconds.
    StartClient();
    m_pWorld->Step();
    ASSERT_TRUE(Login().gameObject().activeSelf()) << "the login screen is up from the start";
    EXPECT_EQ(Login().ConnectingText->text(), "Connecting ...");
    EXPECT_EQ(Login().VersionText->text(), std::string(UILoginMenu::NOTICE_LINE) + " - version 1.3.7");

    struct Mark {
        float fSeconds;
        int iLines;
    };
    // The restarts fall just after 2 s and 4 s, with a mark shortly before and after each. The
    // last mark is short of 5 s, when the reconnect timer would connect.
    constexpr Mark MARKS[] = {{1.9f, 0}, {2.2f, 1}, {3.9f, 1}, {4.3f, 2}};
    float fElapsed = 0.0f;
    for (const Mark& mark : MARKS) {
        StepSeconds(mark.fSeconds - fElapsed);
        fElapsed = mark.fSeconds;
        EXPECT_EQ(Count(NOT_CONNECTED_LINE), mark.iLines) << "after " << mark.fSeconds << " s";
    }
    EXPECT_EQ(Count(TIMEOUT_LINE), 0) << "the wait never reached five seconds";
    EXPECT_TRUE(Login().gameObject().activeSelf());
}

TEST_F(LoginMenuTest, ALoginThatHangsIsDroppedAfterFiveSeconds) {
    LoginReturningPlayer();
    ASSERT_TRUE(m_pManager->TheSession().IsConnected());
    StepWaitTo(4.9f);
    EXPECT_TRUE(m_pManager->TheSession().IsConnected()) << "a connected login waits the full five seconds";
    EXPECT_EQ(Count(NOT_CONNECTED_LINE), 0);

    // From just past 4.9 s this crosses the limit at 5 s, and leaves the restarted wait well under
    // half a second.
    StepSeconds(0.2f);
    EXPECT_EQ(Count(TIMEOUT_LINE), 1);
    EXPECT_FALSE(m_pManager->TheSession().IsConnected());
    EXPECT_TRUE(Login().gameObject().activeSelf()) << "dropped back to \"connecting\"";
    EXPECT_LT(Login().waitConnectTimer, 0.5f) << "the wait starts again";
}

TEST_F(LoginMenuTest, ALoginThatReachesTheMainMenuIsKept) {
    LoginReturningPlayer();
    m_pPeer->SendFrame("{f7_Merlin_n_1_local_0_30_g_0_0_0_0_0_____0_0_0_0_0_0}");
    m_pPeer->SendFrame("{j7_1_0_1000_50_0000_0_0___n__0$0$0$0$0$0$0$0}");
    ASSERT_TRUE(StepUntil([&] { return !Login().gameObject().activeSelf(); })) << "the main menu replaces it";
    // Longer than the five-second limit, so a wait still running behind the hidden screen would
    // have dropped the connection by now.
    StepSeconds(6.0f);
    EXPECT_TRUE(m_pManager->TheSession().IsConnected());
    EXPECT_EQ(Count(TIMEOUT_LINE), 0);
}

TEST_F(LoginMenuTest, TheGameServicesIdentityChangesTheTextUntilTheNextConnection) {
    StartClient();
    m_pWorld->Step();
    m_pManager->TheSession().LoadingGoogleData = true;
    Login().ShowConnecting();
    EXPECT_EQ(Login().ConnectingText->text(), "Loading Google Data ...");
    // The reconnect timer connects to the peer, which clears the flag; the next "connecting" reads as usual.
    StepSeconds(5.1f);
    ASSERT_TRUE(StepUntil([&] { return m_pManager->TheSession().IsConnected(); }));
    Login().ShowConnecting();
    EXPECT_EQ(Login().ConnectingText->text(), "Connecting ...");
}

}  // namespace
}  // namespace vornith::sessiontest
