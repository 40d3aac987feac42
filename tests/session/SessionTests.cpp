/*
 * Checks the life of a session from first start to disconnect: identity, login, profile messages,
 * lost PANGs, lag, rejection, bans and reconnection. Each test plays the server by sending raw
 * packets through the scripted peer, steps the client, then looks at its state, its log and what
 * it sent back. Game time passes as fast as frames can run, while the connection needs real time,
 * so tests use StepSeconds to let timers expire and StepUntil to wait for messages. Most timings
 * are chosen just before and just after the reconnect timer's five seconds.
 */
#include "IdentityShapes.h"
#include "SessionFixture.h"
#include "data/PlayerData.h"
#include "hero/Hero.h"
#include "net/MsgPacket.h"
#include "session/LocalPreferences.h"

namespace vornith::sessiontest {
namespace {

using namespace std::chrono_literals;

// Underscores separate the fields, and $ or ! the entries of a list. The friend token is C12345
// and the host eu-1; 1-3-12 is a skill with its level and cards, and 201:18 puts skill 18 in slot
// 201. The 0 before 86400 is the version number that the what's-new test replaces.
const std::string CLASS_CONFIRM =
    "{f7_Merlin_C12345_2_eu-1_0_30_g_5_3600_0_7200_1_1-3-12$18-1-0$26-0-5_200:1!201:18!-1:4_"
    "d1:0:fireboltxp:50:0:10:0$d2:1:potionxp:5:1:1:1_0_86400_600_1209600_3_2}";
// Starts with level 4; 1500 and 30 are the two currencies, 260 the rating and 12 the games
// completed. q01=2=0 gives the first quest progress 2 and status 0, and the two entries that begin
// with w are timed chests.
const std::string PLAYER_DATA = "{j7_4_120_1500_30_1001_260_12_q01=2=0--q03=1=1_w|3600|0$w|100|1__1$2$3$4$5$6$7$8}";

MsgPacket LastOfType(const nettest::LoopbackPeer& peer, MsgPacket::MsgTypes eType) {
    // Returned as it is when nothing matches, so a caller should first wait until the packet it
    // wants has arrived.
    MsgPacket last(std::string_view("{?}"));
    for (const auto& text : peer.Received()) {
        MsgPacket packet{std::string_view(text)};
        if (!packet.invalidPacket && packet.Type == eType) last = packet;
    }
    return last;
}

TEST_F(SessionTest, FirstStartMakesAnIdentityAndConnectsAfterAboutFiveSeconds) {
    StartClient();
    StepSeconds(4.5f);
    // The 200 ms are real time. Game time stands still while Accept waits, so the client remains
    // at about 4.5 s.
    EXPECT_FALSE(m_pPeer->Accept(200ms)) << "a first start waits for the reconnect timer";

    const std::string udid = Prefs().GetString("UDID");
    const std::string token = Prefs().GetString("FRIEND_TOKEN");
    EXPECT_TRUE(IsUdidShape(udid)) << udid;
    EXPECT_TRUE(IsFriendTokenShape(token)) << token;
    EXPECT_TRUE(IsGuestNickname(Prefs().GetString("Nickname"))) << Prefs().GetString("Nickname");
    EXPECT_TRUE(Logged("first login ever "));

    // Brings the total to about 5.5 s, past the reconnect timer.
    StepSeconds(1.0f);
    EXPECT_TRUE(m_pPeer->Accept());
    EXPECT_TRUE(Logged("OnClientReconnect"));
}

TEST_F(SessionTest, LaterStartConnectsAtOnceWithTheSavedClassAndSendsExactlyTheClassFields) {
    Prefs().SetString("UDID", "a1b2c3d4e5f6g7h");
    Prefs().SetString("FRIEND_TOKEN", "B12345");
    Prefs().SetString("Nickname", "Merlin");
    Prefs().SetInt("FirstLogin", 0);
    Prefs().SetString("LastSelectedClass", "PRIEST");
    Prefs().Save();
    StartClient();
    m_pWorld->Step();
    AcceptAndLogin(7);

    EXPECT_TRUE(Logged(">>> auto connecting with last class PRIEST Live"));
    const MsgPacket select = LastOfType(*m_pPeer, MsgPacket::MsgTypes::CLASS_SELECT);
    // Comparing the whole packet catches an added, missing or reordered field. The last four are
    // the seeded device identity, nickname, class and friend token.
    EXPECT_EQ(select.ToString(), "{e7_23_a1b2c3d4e5f6g7h_Merlin_PRIEST_B12345}");
    EXPECT_EQ(Prefs().GetString("UDID"), "a1b2c3d4e5f6g7h");
}

TEST_F(SessionTest, ProfileMessagesFillPlayerData) {
    LoginReturningPlayer();
    m_pPeer->SendFrame(CLASS_CONFIRM);
    // Login takes both messages: the class confirm initialises the hero, and the player data
    // completes the profile and lets the menu appear.
    m_pPeer->SendFrame(PLAYER_DATA);
    ASSERT_TRUE(StepUntil([&] { return m_pManager->Profile().HasReceivedPlayerData(); }));

    const Hero* hero = m_pManager->ThePlayerHero();
    EXPECT_EQ(hero->HeroID, 7);
    EXPECT_EQ(hero->HeroClass, HeroClasses::PRIEST);
    EXPECT_EQ(hero->Nickname, "Merlin");
    // The rating comes with the player data, although it is kept on the hero.
    EXPECT_EQ(hero->PlayerRating, 260);
    EXPECT_TRUE(hero->IsInitialized());
    EXPECT_EQ(m_pManager->TheSession().FRIEND_TOKEN, "C12345");
    EXPECT_EQ(m_pManager->Profile().CurrentHost, "eu-1");
    EXPECT_EQ(Prefs().GetInt("FirstLogin"), 0);
    EXPECT_EQ(Prefs().GetInt("isFirstSession"), 1);
    EXPECT_EQ(Prefs().GetString("LastSelectedClass"), "PRIEST");

    EXPECT_EQ(m_pManager->Profile().Player().PlayerLevel, 4);
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, 1500);
    EXPECT_EQ(m_pManager->Profile().Player().HardCurrency, 30);
    EXPECT_TRUE(m_pManager->Profile().Player().UnlockedShaman);
    EXPECT_FALSE(m_pManager->Profile().Player().UnlockedPriest);
    EXPECT_TRUE(m_pManager->Profile().Player().UnlockedSorcerer);
    EXPECT_EQ(m_pManager->Profile().Player().GamesCompleted, 12);
    EXPECT_EQ(m_pManager->Profile().Player().LifetimeTrophies, 8);
    EXPECT_EQ(m_pManager->Profile().Player().SeasonCounterPlayer, 2);

    const PlayerData& data = m_pManager->Profile().Player();
    EXPECT_EQ(data.GetSkillLevel(Skill::SkillTypes::FROSTBOLT), 3);
    // The entry 26-0-5 has level 0 but five cards, and owning cards is enough to count as level 1.
    EXPECT_EQ(data.GetSkillLevel(Skill::SkillTypes::MAGIC_MISSILE), 1) << "level 0 with cards is level 1";
    ASSERT_NE(data.GetEquippedSkill(m_pManager->Data(), 201), nullptr);
    EXPECT_EQ(data.GetEquippedSkill(m_pManager->Data(), 201)->SkillType, Skill::SkillTypes::SHADOWBOLT);

    const auto& quests = m_pManager->Data().GetQuests();
    EXPECT_EQ(quests[0].Progress, 2);
    EXPECT_EQ(quests[2].Status, 1);
    EXPECT_EQ(m_pManager->Profile().GetTimedChestsInSlots().size(), 2u);
    ASSERT_NE(m_pManager->Data().GetDailyDealData("1"), nullptr);

    EXPECT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));
    EXPECT_TRUE(Logged("ShowMenuAfterPlayerDataReceived"));
    EXPECT_FALSE(Logged("whats new!")) << "only version number 16 has a what's-new";
}

TEST_F(SessionTest, VersionSixteenShowsWhatsNewOncePerLogin) {
    std::string confirm = CLASS_CONFIRM;
    const size_t at = confirm.find("_0_86400_");
    ASSERT_NE(at, std::string::npos);
    // The pattern is nine characters long, and matching 86400 with it picks the right 0 among the
    // several in the packet.
    confirm.replace(at, 9, "_16_86400_");
    Prefs().SetInt("FirstLogin", 0);
    StartClient();
    m_pWorld->Step();
    AcceptAndLogin(7);
    m_pPeer->SendFrame(confirm);
    m_pPeer->SendFrame(PLAYER_DATA);
    ASSERT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));
    // Leaves time for a second showing, which the count below would reveal.
    StepSeconds(3.0f);
    int shown = 0;
    for (const auto& line : LogLines()) shown += line == "whats new!";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_pManager->Profile().VesionUpgradedNumber, -1);
}

TEST_F(SessionTest, MissingPangsForceADisconnectAndTheClientReconnects) {
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    // At the menu, so that the login screen's own wait does not end the connection first.
    m_pPeer->SendFrame(PLAYER_DATA);
    ASSERT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));

    // The peer sends no PANG by itself, so stepping this long without sending one is enough to
    // trigger the watchdog.
    StepSeconds(12.0f);
    EXPECT_TRUE(Logged("disconnected for not pang!"));
    EXPECT_TRUE(m_pPeer->WaitForClientClosed());
    EXPECT_FALSE(m_pManager->ThePlayerHero()->IsInitialized());

    // Half a second more than the reconnect timer needs.
    StepSeconds(5.5f);
    EXPECT_TRUE(m_pPeer->Accept()) << "the reconnect timer brings the session back";
}

TEST_F(SessionTest, RetriesKeepTheirFiveSecondCadenceWhileTheServerIsAway) {
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    // Closed before the disconnect, so that no retry can get through while the attempts are
    // counted.
    m_pPeer->StopListening();
    m_pManager->TheSession().Disconnect(true);
    ASSERT_TRUE(m_pPeer->WaitForClientClosed());

    const auto attempts = [&] {
        int count = 0;
        for (const auto& line : LogLines()) count += line == "OnClientReconnect";
        return count;
    };
    StepSeconds(20.5f);
    EXPECT_FALSE(Logged("disconnected for not pang!")) << "no connection, no PANGs to miss";
    // Retries at about 5, 10, 15 and 20 s make four within 20.5 s. The first login does not log
    // this line, so it is not counted.
    EXPECT_EQ(attempts(), 4);
    m_pPeer->ResumeListening();
    // Reaches about 25.5 s, just past the fifth retry, which now finds the peer listening.
    StepSeconds(5.0f);
    ASSERT_TRUE(m_pPeer->Accept());
    ASSERT_TRUE(StepUntil([&] { return m_pManager->TheSession().IsConnected(); }));
    // The peer never answers the login, so the login screen's own wait may end this connection; a missed PANG must not.
    StepSeconds(3.0f);
    EXPECT_FALSE(Logged("disconnected for not pang!")) << "the new connection's wait for PANGs starts with it";
}

// One way of starting the automated run. The name becomes the test's suffix, so it must be unique
// and made of letters, digits or underscores.
struct BotRunCase {
    const char* name;
    bool reconnects;
};

class BotRunDisconnectTest : public SessionTest, public ::testing::WithParamInterface<BotRunCase> {};

// The automated run ends with its first disconnect, unless it was started to outlive server restarts.
TEST_P(BotRunDisconnectTest, FirstDisconnectEndsTheRunUnlessItReconnects) {
    // Both flags have to be set before the login creates the controller.
    m_bBotSession = true;
    m_bBotSessionReconnects = GetParam().reconnects;
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    m_pPeer->SendFrame(PLAYER_DATA);
    ASSERT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));

    StepSeconds(12.0f);
    ASSERT_TRUE(Logged("disconnected for not pang!"));
    EXPECT_TRUE(m_pPeer->WaitForClientClosed());
    // A run that does not reconnect also switches its bot session off, so both flags match the
    // parameter.
    EXPECT_EQ(m_pManager->TheSession().ENABLE_BOT_SESSION, GetParam().reconnects);
    EXPECT_EQ(m_pManager->Client()->AutoReconnect, GetParam().reconnects);

    StepSeconds(5.5f);
    // Past the timer's five seconds, a connection may arrive only in the reconnecting case; the
    // other has to let the 300 ms run out.
    EXPECT_EQ(m_pPeer->Accept(300ms), GetParam().reconnects);
}

INSTANTIATE_TEST_SUITE_P(Session, BotRunDisconnectTest,
                         ::testing::Values(BotRunCase{"Plain", false}, BotRunCase{"Reconnecting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, LagOverTheLimitForcesOneDisconnect) {
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    // A PING has to be out before the clock is moved, since the round trip is measured from it to
    // the PANG.
    ASSERT_TRUE(StepUntil([&] { return LastOfType(*m_pPeer, MsgPacket::MsgTypes::PING).ClientID() == 7; }));

    // No frames while the PANG is on its way, so no newer PING replaces the one it answers.
    m_pClock->Advance(20s);
    m_pPeer->SendFrame("{c7}");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The PANG is taken in by the connection's own thread, so the round trip time changes here
    // although no frame runs. The deadline keeps a lost PANG from hanging the test.
    while (m_pManager->TheSession().GetRTT() <= GameClient::MAX_LAG_AMOUNT_MS &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GT(m_pManager->TheSession().GetRTT(), GameClient::MAX_LAG_AMOUNT_MS);

    // About thirty frames, each a chance for a second disconnect if the old round trip time were
    // kept; it has to be back at zero.
    StepSeconds(1.0f);
    int lagLines = 0;
    for (const auto& line : LogLines()) lagLines += line == "disconnected for lag!";
    EXPECT_EQ(lagLines, 1);
    EXPECT_EQ(m_pManager->TheSession().GetRTT(), 0.0f);
}

TEST_F(SessionTest, NoNetworkMeansNoAttemptUntilAboutFiveSecondsAfterItReturns) {
    engine::Platform& platform = m_pWorld->GetService<engine::Platform>();
    // Switched off before the controller exists, so that its very first frame already sees no
    // network.
    platform.SetNetworkReachable(false);
    StartClient();
    StepSeconds(6.0f);
    EXPECT_FALSE(m_pPeer->Accept(200ms)) << "a first start would have connected after 5 s";
    EXPECT_TRUE(Logged("Disconnected network not reachable!"));

    platform.SetNetworkReachable(true);
    // Nothing after 4 s and a connection by 5.5 s show that the five seconds count from the
    // network's return; the 6 s spent offline do not shorten them.
    StepSeconds(4.0f);
    EXPECT_FALSE(m_pPeer->Accept(200ms));
    StepSeconds(1.5f);
    EXPECT_TRUE(m_pPeer->Accept());
}

// A server packet that ends reconnection for good, with the log line that shows it was handled.
struct EndOfReconnection {
    const char* name;
    const char* packet;
    const char* logLine;
};

class RejectionTest : public SessionTest, public ::testing::WithParamInterface<EndOfReconnection> {};

TEST_P(RejectionTest, EndsReconnectionForTheRun) {
    LoginReturningPlayer();
    m_pPeer->SendFrame(GetParam().packet);
    ASSERT_TRUE(StepUntil([&] { return Logged(GetParam().logLine); }));
    EXPECT_TRUE(m_pPeer->WaitForClientClosed());
    EXPECT_FALSE(m_pManager->Client()->AutoReconnect);
    // Long enough for two rounds of the reconnect timer, so a retry that was only delayed would be
    // noticed.
    StepSeconds(12.0f);
    EXPECT_FALSE(m_pPeer->Accept(300ms));
}

INSTANTIATE_TEST_SUITE_P(Session, RejectionTest,
                         ::testing::Values(EndOfReconnection{"VersionRejected", "{A7}",
                                                             "Client is outdated! update it !"},
                                           EndOfReconnection{"Banned", "{D7}", "OnClientBanned !!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, BanShowsTheDeviceIdentityToQuote) {
    // A known identity, stored before the login, gives the ban screen's text a fixed value to
    // compare with.
    Prefs().SetString("UDID", "a1b2c3d4e5f6g7h");
    LoginReturningPlayer();
    m_pPeer->SendFrame("{D7}");
    ASSERT_TRUE(StepUntil([&] { return m_pManager->TheSession().Screens.ClientBannedMenu->activeSelf(); }));
    EXPECT_EQ(m_pManager->TheSession().Screens.UserIdBannedText->text(), "a1b2c3d4e5f6g7h");
    EXPECT_FALSE(m_pManager->TheSession().Screens.ClientRejectMenu->activeSelf());
}

TEST_F(SessionTest, DisconnectNamingAnotherClientLeavesThisSessionAlone) {
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    m_pPeer->SendFrame("{d12_left}");
    // Packets on one connection arrive in order, so once the 120 users from this one show up, the
    // disconnect for client 12 has been dealt with. The last field, 40, is the deathmatch count.
    m_pPeer->SendFrame("{L7_120_30_50_40}");
    ASSERT_TRUE(StepUntil([&] { return m_pManager->TheSession().USERS_ONLINE_TOTAL == 120; }));
    EXPECT_TRUE(m_pManager->TheSession().IsConnected());
    EXPECT_TRUE(m_pManager->ThePlayerHero()->IsInitialized());
    EXPECT_EQ(m_pManager->TheSession().USERS_ONLINE_DEATHMATCH, 40);
}

TEST_F(SessionTest, ReadFailureResetsTheHeroOnTheNextFrame) {
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    // A frame that announces a length of -5 makes the read fail on the connection's side; the hero
    // is reset later, when a frame of the game runs.
    m_pPeer->SendRaw(nettest::LoopbackPeer::FrameWithLength(-5, ""));
    ASSERT_TRUE(StepUntil([&] { return !m_pManager->ThePlayerHero()->IsInitialized(); }));
    EXPECT_EQ(m_pManager->ThePlayerHero()->HeroID, -1);
    EXPECT_TRUE(Logged("ReadDataFromStream exception --> "));
}

TEST_F(SessionTest, AnalyticsAreThrottledAndRefuseUnderscores) {
    LoginReturningPlayer();
    StepSeconds(2.0f);
    m_pManager->TheSession().SendClientAnalytics("shop-click", 1);
    // Sent in the same frame as the one before, so the throttle drops it; the two seconds below
    // let the next one pass.
    m_pManager->TheSession().SendClientAnalytics("quests-click", 1);
    StepSeconds(2.0f);
    m_pManager->TheSession().SendClientAnalytics("bad_key", 1);
    // Goes out although it follows the refused key directly, which shows that a refusal does not
    // use up the throttle's turn.
    m_pManager->TheSession().SendClientAnalytics("duel-click", 3);
    ASSERT_TRUE(m_pPeer->WaitForTexts(1));
    // The result is not checked, because a missing packet fails the comparison below, which also
    // prints what was sent.
    StepUntil([&] { return LastOfType(*m_pPeer, MsgPacket::MsgTypes::ANALYTICS).GetField(1) == "duel-click"; });

    std::vector<std::string> sent;
    for (const auto& text : m_pPeer->Received())
        if (text.starts_with("{K")) sent.push_back(text);
    // A count of 1 is left out of the packet, while the 3 is written as a last field.
    EXPECT_EQ(sent, (std::vector<std::string>{"{K7_shop-click}", "{K7_duel-click_3}"}));
    EXPECT_TRUE(Logged("SendClientAnalytics cannot contain underscores! please change into -"));
}

}  // namespace
}  // namespace vornith::sessiontest
