// The inbound side of the connection: framing, identifier, round-trip time and dispatch.
#include "ClientFixture.h"
#include "net/FrameDecoder.h"

namespace vornith::nettest {
namespace {

using T = MsgPacket::MsgTypes;
using std::chrono::milliseconds;

class GameClientRead : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        ASSERT_TRUE(m_pClient->AddListener(T::CHAT, m_kChat.Listener()));
        ASSERT_TRUE(m_pClient->AddListener(T::START, m_kStarts.Listener()));
    }
};

TEST_F(GameClientRead, FrameSplitOverSegmentsArrivesWhole) {
    Login(17);
    // The length itself split in two, then the body in three pieces.
    m_kPeer.SendInPieces(LoopbackPeer::Frame("{p17_hello_there}"), {2, 2, 3, 5}, milliseconds(30));
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 1; }));

    // Two frames and the start of a third in one segment, the rest of the third later.
    const std::string third = LoopbackPeer::Frame("{p17_c}");
    m_kPeer.SendRaw(LoopbackPeer::Frame("{p17_a}") + LoopbackPeer::Frame("{p17_b}") + third.substr(0, 5));
    std::this_thread::sleep_for(milliseconds(30));
    m_kPeer.SendRaw(third.substr(5));
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 4; }));
    EXPECT_EQ(m_kChat.Snapshot(), (std::vector<std::string>{"17_hello_there", "17_a", "17_b", "17_c"}));
    EXPECT_TRUE(m_pClient->IsConnected());
}

TEST_F(GameClientRead, StartSetsTheIdentifierOnlyOnce) {
    Login(17);
    EXPECT_TRUE(m_pLog->Contains("received my id 17"));
    m_kPeer.SendFrame("{a18_cfg}");
    ASSERT_TRUE(PumpUntil([&] { return m_kStarts.Count() == 2; }));
    EXPECT_EQ(m_pClient->ID(), 17);
    EXPECT_TRUE(m_pLog->Contains("other id received 18"));
}

TEST_F(GameClientRead, PangSmoothsRoundTripTimeForOwnIdentifierOnly) {
    Login(17);
    m_pClient->Update(1.0f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(1));
    EXPECT_EQ(m_kPeer.Received().back(), "{b17_0}");
    m_pClock->AdvanceMs(200);
    m_kPeer.SendFrame("{c17}");
    ASSERT_TRUE(Eventually([&] { return m_pClient->RTT() == 100; }));

    m_pClient->Update(1.0f);
    ASSERT_TRUE(m_kPeer.WaitForTexts(2));
    EXPECT_EQ(m_kPeer.Received().back(), "{b17_100}");
    m_pClock->AdvanceMs(40);
    m_kPeer.SendFrame("{c18}");
    m_kPeer.SendFrame("{p17_marker}");
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 1; }));
    EXPECT_EQ(m_pClient->RTT(), 100);

    m_kPeer.SendFrame("{c17}");
    ASSERT_TRUE(Eventually([&] { return m_pClient->RTT() == 70; }));
}

TEST_F(GameClientRead, DropsNegativeIdentifiersUnknownCodesAndUnlistenedPackets) {
    Login(17);
    m_kPeer.SendFrame("{p-1_x}");
    m_kPeer.SendFrame("{C17_x}");
    m_kPeer.SendFrame("{o17_1.00$0.00$2.00_90.00_1}");
    m_kPeer.SendFrame("");
    m_kPeer.SendFrame("{p17_caf\xC3\xA9}");
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 1; }));
    EXPECT_EQ(m_kChat.Snapshot(), (std::vector<std::string>{"17_caf??"}));
    EXPECT_TRUE(m_pLog->Contains("invalid packet {p-1_x}"));
    EXPECT_TRUE(m_pClient->IsConnected());
}

TEST_F(GameClientRead, ListenersRunOnTheMainThreadAndTheFirstRegistrationWins) {
    Recorder second;
    EXPECT_FALSE(m_pClient->AddListener("p", second.Listener()));
    EXPECT_FALSE(m_pClient->AddListener("C", second.Listener()));
    Login(17);
    m_kPeer.SendFrame("{p17_x}");
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 1; }));
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_EQ(m_kChat.Threads.front(), std::this_thread::get_id());
}

TEST_F(GameClientRead, PausedReaderStillDeliversAndStopsPromptly) {
    m_pClient->SetReadPause(true);
    Login(17);
    for (int i = 0; i < 3; ++i) m_kPeer.SendFrame("{p17_" + std::to_string(i) + "}");
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 3; }));
    // Destruction must not wait out a pause; the suite's timeout catches a reader that never wakes.
    m_pClient.reset();
    EXPECT_TRUE(m_kPeer.WaitForClientClosed());
}

struct BadStreamCase {
    const char* Name;
    std::string Bytes;
    bool CloseAfter;
    // The client keeps writing, as its PINGs do, until the connection is found gone.
    bool WriteAfter = false;
};

void PrintTo(const BadStreamCase& c, std::ostream* os) { *os << c.Name; }

class GameClientBadStream : public GameClientRead, public ::testing::WithParamInterface<BadStreamCase> {};

// A broken stream forces a disconnect on the reader thread and retries about one second later.
TEST_P(GameClientBadStream, ForcesDisconnectAndQuickReconnect) {
    ASSERT_TRUE(m_pClient->AddListener(T::DISCONNECT, m_kDisconnects.Listener()));
    m_pClient->AutoReconnect = true;
    Login(17);
    m_kPeer.SendRaw(GetParam().Bytes);
    if (GetParam().CloseAfter) m_kPeer.CloseClient();

    ASSERT_TRUE(Eventually([&] {
        if (GetParam().WriteAfter) m_pClient->SendToServerInternal(MsgPacket(T::PING, "17_0"));
        return !m_pClient->IsConnected();
    }));
    EXPECT_TRUE(m_pLog->Contains("ReadDataFromStream exception --> "));
    EXPECT_TRUE(m_pLog->Contains("!!!) Disconnect exception while reading , server could be off"));
    ASSERT_EQ(m_kDisconnects.Count(), 1u);
    EXPECT_EQ(m_kDisconnects.Snapshot().front(), "17_exception while reading , server could be off");
    EXPECT_NE(m_kDisconnects.Threads.front(), std::this_thread::get_id());
    EXPECT_EQ(m_pClient->ID(), -1);
    EXPECT_EQ(m_pClient->RTT(), 0);

    m_pClient->Update(0.9f);
    EXPECT_EQ(m_iReconnects, 0);
    m_pClient->Update(0.2f);
    EXPECT_EQ(m_iReconnects, 1);
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    m_kPeer.SendFrame("{a21_cfg}");
    ASSERT_TRUE(Eventually([&] { return m_pClient->ID() == 21; }));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, GameClientBadStream,
    ::testing::Values(BadStreamCase{"NegativeLength", LoopbackPeer::FrameWithLength(-5, "{c17}"), false},
                      BadStreamCase{"OversizedLength",
                                    LoopbackPeer::FrameWithLength(FrameDecoder::MAX_FRAME_LENGTH + 1, "{c17}"), false},
                      BadStreamCase{"EndOfStreamInsideAFrame", LoopbackPeer::Frame("{p17_abc}").substr(0, 7), true},
                      // A server that died: its end of stream, then the reset its socket answers writes with.
                      BadStreamCase{"WritesAfterTheEndOfStream", "", true, true}),
    [](const ::testing::TestParamInfo<BadStreamCase>& info) { return std::string(info.param.Name); });

// The DISCONNECT listener runs on the reader thread and may call back into the client.
TEST_F(GameClientRead, DisconnectListenerOnTheReaderThreadMayUseTheClient) {
    std::atomic<int> idSeen{0};
    std::atomic<bool> connectedSeen{false};
    std::atomic<std::thread::id> listenerThread{};
    GameClient* client = m_pClient.get();
    ASSERT_TRUE(m_pClient->AddListener(T::DISCONNECT, [&, client](const MsgPacket& kPacket) {
        listenerThread = std::this_thread::get_id();
        idSeen = client->ID();
        connectedSeen = client->IsConnected();
        // A nested disconnect does nothing; queueing is allowed from any thread.
        client->Disconnect("nested", true, false);
        client->SendToServer(MsgPacket(T::CLASS_SELECT, kPacket.GetField(0) + "_23"));
    }));
    Login(17);
    m_kPeer.SendRaw(LoopbackPeer::FrameWithLength(-1, ""));
    ASSERT_TRUE(Eventually([&] { return !m_pClient->IsConnected(); }));
    EXPECT_NE(listenerThread.load(), std::this_thread::get_id());
    EXPECT_EQ(idSeen, 17);
    EXPECT_TRUE(connectedSeen);
    EXPECT_FALSE(m_pLog->Contains("!!!) Disconnect nested"));

    // The packet queued by the listener goes out on the next connection.
    m_pClient->Connect();
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(PumpUntil([&] { return !m_kPeer.Received().empty(); }));
    EXPECT_EQ(m_kPeer.Received().front(), "{e17_23}");
    // The listener holds this test's locals.
    m_pClient.reset();
}

}  // namespace
}  // namespace vornith::nettest
