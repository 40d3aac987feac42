// The outbound side and the life of a connection: writes, ping, disconnects, reconnects, pause and resume.
#include "ClientFixture.h"

namespace vornith::nettest {
namespace {

using T = MsgPacket::MsgTypes;

class GameClientLifecycle : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The base SetUp has to run first, because it creates the client this listener is added
        // to.
        ASSERT_TRUE(m_pClient->AddListener(T::DISCONNECT, m_kDisconnects.Listener()));
    }
};

TEST_F(GameClientLifecycle, ConnectLogsTheHostAndDoesNothingWhileConnected) {
    std::atomic<int> connectedHookRuns{0};
    m_pClient->SetConnectedHook([&] { ++connectedHookRuns; });
    ConnectAndAccept();
    EXPECT_TRUE(m_pLog->Contains("Connecting to 127.0.0.1"));
    EXPECT_TRUE(m_pLog->Contains("Connected successfully!"));
    EXPECT_TRUE(m_pLog->Contains("Starting READ thread"));
    EXPECT_EQ(connectedHookRuns, 1);
    m_pClient->Connect();
    // The count is still one: a Connect on a live connection returns before it logs or opens
    // anything.
    EXPECT_EQ(m_pLog->Count("Connecting to "), 1);
    // The connected hook refers to a local of this test, so the client must go before that local
    // does.
    m_pClient.reset();
}

TEST_F(GameClientLifecycle, PingCarriesIdentifierAndRoundTripAndCountsBytes) {
    ConnectAndAccept();
    // Before START the identifier is still -1.
    m_pClient->Update(1.0f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(1));
    EXPECT_EQ(m_kPeer.Received().front(), "{b-1_0}");
    // Seven is the length of "{b-1_0}"; the four length bytes in front of a frame are not counted.
    EXPECT_EQ(m_pClient->Bps(), 7);

    m_kPeer.SendFrame("{a17_cfg}");
    ASSERT_TRUE(Eventually([&] { return m_pClient->ID() == 17; }));
    // The count of a one-second window is published by the first write after the window closes.
    const std::string move = "{o17_12.50$0.00$3.25_90.00_1}";
    m_pClient->Update(0.5f);
    m_pClient->Send(MsgPacket(std::string_view(move)));
    // 0.5 + 0.6 = 1.1 seconds closes the window and also makes the next ping due, so that ping is
    // the write that publishes the count.
    m_pClient->Update(0.6f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(3));
    EXPECT_EQ(m_kPeer.Received()[1], move);
    EXPECT_EQ(m_kPeer.Received()[2], "{b17_0}");
    // The ping that closes the window is counted in it: 29 bytes of move plus 7 of "{b17_0}" make
    // 36.
    EXPECT_EQ(m_pClient->Bps(), static_cast<int>(move.size()) + 7);
}

TEST_F(GameClientLifecycle, AtOncePacketOvertakesQueuedOnesOfTheSameFrame) {
    Login(17);
    // CLASS_SELECT and MOVE both go through Send, yet only MOVE jumps ahead, so there the packet's
    // type decides and not the method. Within the early pair and within the queued pair the order
    // of the calls is kept.
    m_pClient->Send(MsgPacket(T::CLASS_SELECT, "17_23_udid_Guest-1_WIZARD_tok"));
    m_pClient->SendToServer(MsgPacket(T::MATCH_REQUEST, "17_DUEL"));
    m_pClient->Send(MsgPacket(T::MOVE, "17_1.00$0.00$2.00_90.00_1"));
    m_pClient->SendToServerUDP(MsgPacket(T::BOT_RANGE, "17_3_1"));
    m_pClient->Update(0.0f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(4));
    EXPECT_EQ(m_kPeer.Received(), (std::vector<std::string>{"{o17_1.00$0.00$2.00_90.00_1}", "{M17_3_1}",
                                                            "{e17_23_udid_Guest-1_WIZARD_tok}", "{g17_DUEL}"}));
}

TEST_F(GameClientLifecycle, PacketsQueuedWhileDisconnectedGoOutAfterTheNextConnect) {
    Login(17);
    m_pClient->Disconnect("disconnect request from game", true, false);
    ASSERT_FALSE(m_pClient->IsConnected());
    // The peer must have seen the old connection close before it is asked to accept the next one.
    ASSERT_TRUE(m_kPeer.WaitForClientClosed());

    m_pClient->SendToServer(MsgPacket(T::CLASS_SELECT, "17_23"));
    // This call bypasses the queue, so with no connection its packet is lost, while the
    // CLASS_SELECT above is kept.
    m_pClient->SendToServerInternal(MsgPacket(T::MOVE, "17_lost"));
    // Frames that run without a connection must leave the queue as it is.
    for (int i = 0; i < 3; ++i) m_pClient->Update(0.5f);

    ConnectAndAccept();
    m_kPeer.SendFrame("{a42_cfg}");
    ASSERT_TRUE(PumpUntil([&] { return m_kPeer.Received().size() == 1; }));
    // The text was fixed when it was queued, so it still carries 17 although the new connection
    // was given 42.
    EXPECT_EQ(m_kPeer.Received(), (std::vector<std::string>{"{e17_23}"}));
}

TEST_F(GameClientLifecycle, QueueOfTheFrameThatDisconnectedIsDiscarded) {
    GameClient* client = m_pClient.get();
    // The listener runs inside Update, so the packet it queues and the disconnect fall in the same
    // frame. Such a packet is dropped, unlike one queued once the connection is already down.
    ASSERT_TRUE(m_pClient->AddListener(T::CLIENT_VERSION_REJECT, [client](const MsgPacket&) {
        client->SendToServer(MsgPacket(T::MATCH_REQUEST, "17_DUEL"));
        client->Disconnect("disconnect request from game", true, false);
    }));
    Login(17);
    m_kPeer.SendFrame("{A17}");
    ASSERT_TRUE(PumpUntil([&] { return !m_pClient->IsConnected(); }));

    ConnectAndAccept();
    m_pClient->SendToServer(MsgPacket(T::CLASS_SELECT, "-1_23"));
    ASSERT_TRUE(PumpUntil([&] { return !m_kPeer.Received().empty(); }));
    // Only the new packet arrives; a leftover MATCH_REQUEST would have shown up in front of it.
    EXPECT_EQ(m_kPeer.Received(), (std::vector<std::string>{"{e-1_23}"}));
}

TEST_F(GameClientLifecycle, AvoidDisconnectionHoldsWhileTheSocketIsUp) {
    Login(17);
    m_pClient->AvoidDisconnection(true);
    EXPECT_EQ(m_iDelayResets, 1);
    // The second argument forces the disconnect. Without it the call is refused while avoidance is
    // on and the socket is up, and the listener hears nothing.
    m_pClient->Disconnect("disconnect request from game", false, false);
    EXPECT_TRUE(m_pClient->IsConnected());
    EXPECT_TRUE(m_pClient->AvoidDisconnection());
    EXPECT_EQ(m_kDisconnects.Count(), 0u);

    // End of stream alone does not disconnect; once the client has seen it, the same call goes through.
    m_kPeer.CloseClient();
    // The client notices the closed socket some time after the peer closes it, so the call is
    // repeated until it takes effect. Refused calls are not reported, which is why the listener
    // ends up with exactly one entry.
    ASSERT_TRUE(Eventually([&] {
        m_pClient->Disconnect("disconnect request from game", false, false);
        return !m_pClient->IsConnected();
    }));
    // A disconnect that goes through also switches the avoidance off.
    EXPECT_FALSE(m_pClient->AvoidDisconnection());
    EXPECT_TRUE(m_pLog->Contains("!!!) Disconnect disconnect request from game"));
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"17_disconnect request from game"}));
}

TEST_F(GameClientLifecycle, DisconnectWhileDisconnectedIsIgnoredUnlessForced) {
    m_pClient->Disconnect("reconnecting", false, false);
    EXPECT_FALSE(m_pLog->Contains("!!!) Disconnect"));
    EXPECT_EQ(m_kDisconnects.Count(), 0u);

    // A forced call is logged and reported even with no connection; the identifier is then -1, as
    // no START has come.
    m_pClient->Disconnect("Disconnected network not reachable!", true, false);
    EXPECT_TRUE(m_pLog->Contains("!!!) Disconnect Disconnected network not reachable!"));
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"-1_Disconnected network not reachable!"}));
}

TEST_F(GameClientLifecycle, ReconnectsAfterFiveSecondsOfFrameTime) {
    m_pClient->AutoReconnect = true;
    Login(17);
    m_kPeer.CloseClient();
    m_pClient->Disconnect("disconnect request from game", true, false);
    ASSERT_FALSE(m_pClient->IsConnected());

    // The delay adds up frame time and not the clock: 2.0 + 2.0 = 4.0 is short of five seconds,
    // and 1.5 more makes 5.5.
    m_pClient->Update(2.0f);
    m_pClient->Update(2.0f);
    EXPECT_EQ(m_iReconnects, 0);
    m_pClient->Update(1.5f);
    EXPECT_EQ(m_iReconnects, 1);
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    m_kPeer.SendFrame("{a21_cfg}");
    ASSERT_TRUE(Eventually([&] { return m_pClient->ID() == 21; }));
}

TEST_F(GameClientLifecycle, FailedConnectRetriesFiveSecondsLater) {
    m_pClient->AutoReconnect = true;
    m_kPeer.StopListening();
    // The timer also runs for a client that has never been connected, so the first attempt comes
    // after 5.1 seconds.
    m_pClient->Update(5.1f);
    // The hook counts attempts, not successes: it has run once although nobody was listening.
    EXPECT_EQ(m_iReconnects, 1);
    EXPECT_FALSE(m_pClient->IsConnected());

    m_kPeer.ResumeListening();
    // A failed attempt starts the wait afresh: 4.0 seconds is too little, and 4.0 + 1.5 = 5.5
    // brings the second attempt.
    m_pClient->Update(4.0f);
    EXPECT_EQ(m_iReconnects, 1);
    m_pClient->Update(1.5f);
    EXPECT_EQ(m_iReconnects, 2);
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    m_pClient.reset();
}

TEST_F(GameClientLifecycle, DestructionDisconnectsForcedAndClearsAvoidance) {
    Login(17);
    m_pClient->AvoidDisconnection(true);
    // The avoidance is cleared, and the owner's delay restarted, before the last disconnect.
    std::vector<std::string> seen;
    // The hook needs this raw pointer, because m_pClient is already null while reset() runs the
    // destructor.
    GameClient* client = m_pClient.get();
    // Set after avoidance was switched on, so that call's own reset is not recorded and the single
    // entry comes from the destruction.
    m_pClient->SetDisconnectDelayReset(
        [&seen, client] { seen.push_back(client->AvoidDisconnection() ? "reset while avoiding" : "reset"); });
    m_pClient.reset();
    EXPECT_EQ(seen, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"17_client destroyed"}));
    EXPECT_TRUE(m_pLog->Contains("Terminating READ thread"));
    EXPECT_TRUE(m_kPeer.WaitForClientClosed());
}

TEST_F(GameClientLifecycle, DestructionAbandonsAConnectInFlight) {
    // Nobody accepts: the attempt completes at the TCP level but is never served; it must not hold us up.
    m_pClient->Connect();
    m_pClient.reset();
    // The disconnect is reported even though the connection never came into use; -1 shows that no
    // START was received.
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"-1_client destroyed"}));
}

TEST_F(GameClientLifecycle, PangWatchValues) {
    m_pClock->SetRealtime(10.0f);
    m_pClient->ReceivedPang();
    EXPECT_EQ(m_pClient->m_fLastReceivedPangTicks.load(), 10.0f);
    m_pClock->SetRealtime(19.0f);
    EXPECT_FLOAT_EQ(m_pClient->GetPangElapsed(), 9.0f);
    // The limit itself still counts as alive: 19 - 10 = 9.0 seconds is allowed, and 9.5 is too
    // long.
    EXPECT_FALSE(m_pClient->IsNotPanging());
    m_pClock->SetRealtime(19.5f);
    EXPECT_TRUE(m_pClient->IsNotPanging());
    // Startup time widens the allowance, so the same 9.5 seconds of silence is accepted again.
    m_pClient->TimeTakenForStartup = 5.0f;
    EXPECT_FALSE(m_pClient->IsNotPanging());
}

// The last PANG may be that of a connection long gone; a new one is given its own time to answer.
TEST_F(GameClientLifecycle, ANewConnectionWaitsForPangsFromItsFirstFrame) {
    m_pClock->SetRealtime(10.0f);
    m_pClient->ReceivedPang();
    m_pClock->SetRealtime(40.0f);
    // The silence is 40 - 10 = 30 seconds, well past the limit of nine, so the old PANG would
    // condemn a new connection at once.
    ASSERT_TRUE(m_pClient->IsNotPanging());
    ConnectAndAccept();
    EXPECT_FALSE(m_pClient->IsNotPanging()) << "connected, before its first frame step";
    // The first frame restarts the watch at the clock's 40, so 49.5 is again 9.5 seconds of
    // silence and too long.
    m_pClient->Update(0.0f);
    EXPECT_FLOAT_EQ(m_pClient->GetPangElapsed(), 0.0f);
    m_pClock->SetRealtime(49.5f);
    EXPECT_TRUE(m_pClient->IsNotPanging());
}

// ---- two clients in one process ----

TEST_F(GameClientLifecycle, TwoClientsKeepTheirOwnServerAndState) {
    // The second peer listens on another loopback address, so a client that took the other's host
    // or port could not pass unnoticed.
    LoopbackPeer otherPeer("127.0.0.2");
    ConnectionSettings otherSettings;
    otherSettings.HostDevelop = "127.0.0.2";
    otherSettings.Port = otherPeer.Port();
    Recorder otherDisconnects;
    std::atomic<int> otherResets{0};
    std::atomic<int> otherReconnects{0};
    auto other = std::make_unique<GameClient>(otherSettings, GameClient::Servers::Development, m_pClock);
    other->SetDisconnectDelayReset([&] { ++otherResets; });
    other->OnClientReconnect = [&] { ++otherReconnects; };
    // A listener of one client may disconnect the other.
    GameClient* first = m_pClient.get();
    // The first client must outlive this one, since destroying this one fires DISCONNECT too and
    // so calls into the first.
    ASSERT_TRUE(other->AddListener(T::DISCONNECT, [&otherDisconnects, first](const MsgPacket& kPacket) {
        otherDisconnects.Listener()(kPacket);
        first->Disconnect("disconnect request from game", true, false);
    }));

    m_pClient->AutoReconnect = true;
    other->AvoidDisconnection(true);
    EXPECT_FALSE(other->AutoReconnect);
    EXPECT_FALSE(m_pClient->AvoidDisconnection());
    EXPECT_EQ(m_iDelayResets, 0);
    EXPECT_EQ(otherResets, 1);
    EXPECT_EQ(m_pClient->GetServerHost(), "127.0.0.1");
    EXPECT_EQ(other->GetServerHost(), "127.0.0.2");
    EXPECT_NE(m_pClient->Port(), other->Port());

    Login(17);
    other->Connect();
    ASSERT_TRUE(otherPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return other->IsConnected(); }));
    otherPeer.SendFrame("{a18_cfg}");
    ASSERT_TRUE(Eventually([&] { return other->ID() == 18; }));
    EXPECT_EQ(m_pClient->ID(), 17);

    // Each client's ping must reach its own peer with its own identifier, 17 or 18.
    m_pClient->Update(1.0f);
    other->Update(1.0f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(1));
    ASSERT_TRUE(otherPeer.WaitForTexts(1));
    EXPECT_EQ(m_kPeer.Received(), (std::vector<std::string>{"{b17_0}"}));
    EXPECT_EQ(otherPeer.Received(), (std::vector<std::string>{"{b18_0}"}));

    // Only the other client avoids disconnection.
    m_pClient->Disconnect("reconnecting", false, false);
    other->Disconnect("reconnecting", false, false);
    EXPECT_FALSE(m_pClient->IsConnected());
    EXPECT_TRUE(other->IsConnected());
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"17_reconnecting"}));

    // Only the first client reconnects by itself; it comes back to its own server.
    other->Disconnect("disconnect request from game", true, false);
    EXPECT_EQ(otherDisconnects.Snapshot(), (std::vector<std::string>{"18_disconnect request from game"}));
    // By default the Live host is the same address as Local, so the reconnect still finds the
    // first peer after this change.
    m_pClient->Server = GameClient::Servers::Live;
    EXPECT_EQ(other->Server.load(), GameClient::Servers::Development);
    m_pClient->Update(5.1f);
    other->Update(5.1f);
    EXPECT_EQ(m_iReconnects, 1);
    EXPECT_EQ(otherReconnects, 0);
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    EXPECT_FALSE(other->IsConnected());
    // The listeners hold this test's locals.
    other.reset();
}

// ---- pause and resume ----

TEST_F(GameClientLifecycle, PauseWithNothingAwayRetriesOnTheNextFrame) {
    m_pClient->AutoReconnect = true;
    // With nobody listening each attempt fails, which leaves the client disconnected and free to
    // try again on resume.
    m_kPeer.StopListening();
    m_pClient->OnApplicationPause(true);
    // A hundredth of a second is far below the usual five, so only the pause can have made this
    // attempt due; the resume does the same once more.
    m_pClient->Update(0.01f);
    EXPECT_EQ(m_iReconnects, 1);
    m_pClient->OnApplicationPause(false);
    m_pClient->Update(0.01f);
    EXPECT_EQ(m_iReconnects, 2);
}

TEST_F(GameClientLifecycle, PauseWhileAvoidingDisconnectionChangesNothing) {
    m_pClient->AutoReconnect = true;
    m_pClient->AvoidDisconnection(true);
    m_pClient->OnApplicationPause(true);
    // The peer is listening here, so an attempt could succeed; none is made, because avoidance
    // holds it back on pause and on resume alike.
    m_pClient->Update(0.01f);
    EXPECT_EQ(m_iReconnects, 0);
    EXPECT_TRUE(m_pClient->AvoidDisconnection());
}

// What the owner's away check answers, and whether the game was avoiding disconnection when it left.
struct AwayCase {
    const char* Name;
    bool Away;
    bool Avoiding;
};

// GoogleTest finds this through the namespace of the type, and failures then show the case's name
// instead of its raw bytes.
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.Name; }

class GameClientAway : public GameClientLifecycle, public ::testing::WithParamInterface<AwayCase> {};

// Away: the pause keeps the connection, and coming back restarts the watch as if a PANG had just arrived.
// Not away: the same as having no check at all.
TEST_P(GameClientAway, PauseAndResume) {
    const AwayCase& c = GetParam();
    m_pClient->AutoReconnect = true;
    m_kPeer.StopListening();
    m_pClient->AvoidDisconnection(c.Avoiding);
    std::vector<bool> asked;
    // The check is handed the pause flag, and the recorded answers show that it is asked once per
    // call: true on leaving, false on return.
    m_pClient->SetAwayCheck([&asked, &c](bool bPaused) {
        asked.push_back(bPaused);
        return c.Away;
    });
    // Switching avoidance on has already run the reset hook, so the count starts again from zero
    // here.
    m_iDelayResets = 0;
    // An early retry needs both a negative answer from the check and no avoidance. Of the four
    // cases only NotAway qualifies, with one attempt after the pause and a second after the
    // resume.
    const bool retries = !c.Away && !c.Avoiding;

    m_pClient->OnApplicationPause(true);
    m_pClient->Update(0.01f);
    EXPECT_EQ(m_iReconnects, retries ? 1 : 0);
    EXPECT_EQ(m_iDelayResets, 0);
    EXPECT_EQ(m_pClient->AvoidDisconnection(), c.Avoiding);

    // The clock is moved so that a watch restarted on resume can be told from an untouched one: 42
    // when away, and otherwise the initial 0, as no PANG has arrived.
    m_pClock->SetRealtime(42.0f);
    m_pClient->OnApplicationPause(false);
    m_pClient->Update(0.01f);
    EXPECT_EQ(m_iReconnects, retries ? 2 : 0);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    // Coming back from away ends the avoidance; without away it stays as it was set.
    EXPECT_EQ(m_pClient->AvoidDisconnection(), c.Avoiding && !c.Away);
    EXPECT_EQ(m_pClient->m_fLastReceivedPangTicks.load(), c.Away ? 42.0f : 0.0f);
    EXPECT_EQ(m_iDelayResets > 0, c.Away);
}

INSTANTIATE_TEST_SUITE_P(Checks, GameClientAway,
                         ::testing::Values(AwayCase{"NotAway", false, false},
                                           AwayCase{"NotAwayButAvoiding", false, true}, AwayCase{"Away", true, false},
                                           AwayCase{"AwayAndAvoiding", true, true}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.Name); });

// ---- settings ----

TEST(GameClientSettings, ServersMapToTheirHosts) {
    ConnectionSettings settings;
    EXPECT_EQ(settings.HostLive, "127.0.0.1");
    EXPECT_EQ(settings.Port, 15150);
    settings.HostLocalHome = "192.0.2.10";
    settings.HostLocalSBS = "192.0.2.20";
    settings.HostDevelop = "dev.invalid";
    settings.HostLive = "live.invalid";
    settings.Port = 40000;
    ASSERT_TRUE(GameClient::CheckSettings(settings));

    // No setting feeds Local, which keeps the loopback address; each of the others has a host of
    // its own, so a mixed-up mapping shows.
    const std::vector<std::pair<GameClient::Servers, std::string>> hosts = {
        {GameClient::Servers::Local, "127.0.0.1"},      {GameClient::Servers::LocalSBS, "192.0.2.20"},
        {GameClient::Servers::LocalCasa, "192.0.2.10"}, {GameClient::Servers::Development, "dev.invalid"},
        {GameClient::Servers::Live, "live.invalid"},
    };
    GameClient client(settings, GameClient::Servers::Live, std::make_shared<FakeClock>());
    EXPECT_EQ(client.Port(), 40000);
    for (const auto& [server, host] : hosts) {
        // The host is looked up from the current Server value on each call, so a change takes
        // effect without building a new client.
        client.Server = server;
        EXPECT_EQ(client.GetServerHost(), host);
        EXPECT_EQ(GameClient::GetServerHost(settings, server), host);
        GameClient::Servers parsed{};
        ASSERT_TRUE(GameClient::TryParseServer(GameClient::ServerName(server), parsed));
        EXPECT_EQ(parsed, server);
    }

    // A name that is not recognised must leave the caller's value as it was.
    GameClient::Servers unchanged = GameClient::Servers::Live;
    EXPECT_FALSE(GameClient::TryParseServer("live", unchanged));
    EXPECT_EQ(unchanged, GameClient::Servers::Live);
}

TEST(GameClientSettings, PortOutOfRangeIsRefusedWithTheReason) {
    // The default logger belongs to the whole process, and this test has no fixture to restore it,
    // so it is kept here and put back at the end.
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    auto log = std::make_shared<LogCapture>();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("settings-test", log));
    ConnectionSettings settings;
    // Zero and 65536 lie just outside the range, and the loop further down takes its two ends, 1
    // and 65535.
    for (int badPort : {0, -1, 65536}) {
        settings.Port = badPort;
        EXPECT_FALSE(GameClient::CheckSettings(settings));
        EXPECT_TRUE(
            log->Contains("server port " + std::to_string(badPort) + " is out of range (1-65535); keeping 15150"));
    }
    for (int goodPort : {1, 65535}) {
        settings.Port = goodPort;
        EXPECT_TRUE(GameClient::CheckSettings(settings));
    }
    spdlog::set_default_logger(previous);
}

TEST(GameClientSettings, VersionConstants) {
    EXPECT_EQ(GameClient::CLIENT_VERSION, 23);
    EXPECT_EQ(GameClient::CLIENT_VERSION_NAME, "1.3.7");
    // The same limit in two units, 9 * 1000 = 9000, so the two must change together; the clock
    // times in PangWatchValues rest on it as well.
    EXPECT_EQ(GameClient::MAX_LAG_AMOUNT_SECS, 9.0f);
    EXPECT_EQ(GameClient::MAX_LAG_AMOUNT_MS, 9000.0f);
}

}  // namespace
}  // namespace vornith::nettest
