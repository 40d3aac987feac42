// A server that stops reading and a name lookup that never answers: the frame loop and quitting go on, and
// the connection ends the way a broken stream ends it.
#include <condition_variable>
#include <functional>

#include "ClientFixture.h"

namespace vornith::nettest {
namespace {

using T = MsgPacket::MsgTypes;
using std::chrono::milliseconds;

constexpr size_t KIB = 1024;

// A CHAT (written at once) of about iBytes on the wire; iNumber keeps the texts apart.
MsgPacket Chat(size_t iBytes, int iNumber = 0) {
    std::string payload = "17_" + std::to_string(iNumber) + "_";
    payload.append(iBytes > payload.size() ? iBytes - payload.size() : 0, 'x');
    return MsgPacket(T::CHAT, payload);
}

class GameClientStuckPeer : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        ASSERT_TRUE(m_pClient->AddListener(T::DISCONNECT, m_kDisconnects.Listener()));
        ASSERT_TRUE(m_pClient->AddListener(T::CHAT, m_kChat.Listener()));
        m_pClient->AutoReconnect = true;
    }

    // Logged in as client 17 with a server that takes nothing the client writes.
    void LoginToAServerThatDoesNotRead() {
        m_pClient->Connect();
        ASSERT_TRUE(m_kPeer.AcceptWithoutReading());
        ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
        m_kPeer.SendFrame("{a17_cfg}");
        ASSERT_TRUE(Eventually([&] { return m_pClient->ID() == 17; }));
    }

    // Frames of fFrameSeconds (the clock moves with them), each writing iBytesPerFrame, until the client
    // has disconnected; the number of frames it took, or -1 when it never did.
    int StepUntilDisconnected(size_t iBytesPerFrame, float fFrameSeconds) {
        int frames = 0;
        const bool disconnected = Eventually([&] {
            if (iBytesPerFrame > 0) m_pClient->Send(Chat(iBytesPerFrame, frames));
            m_pClock->SetRealtime(m_pClock->RealtimeSinceStartup() + fFrameSeconds);
            m_pClient->Update(fFrameSeconds);
            ++frames;
            return !m_pClient->IsConnected();
        });
        return disconnected ? frames : -1;
    }

    void ExpectReadFailureWithQuickRetry(const std::string& strFailure) {
        EXPECT_TRUE(m_pLog->Contains("ReadDataFromStream exception --> " + strFailure));
        EXPECT_TRUE(m_pLog->Contains("!!!) Disconnect exception while reading , server could be off"));
        EXPECT_EQ(m_kDisconnects.Snapshot(),
                  (std::vector<std::string>{"17_exception while reading , server could be off"}));
        EXPECT_EQ(m_pClient->ID(), -1);
        m_pClient->Update(0.9f);
        EXPECT_EQ(m_iReconnects, 0);
        m_pClient->Update(0.2f);
        EXPECT_EQ(m_iReconnects, 1);
        ASSERT_TRUE(m_kPeer.Accept());
        ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    }
};

TEST_F(GameClientStuckPeer, BytesPastTheBoundAreAReadFailure) {
    LoginToAServerThatDoesNotRead();
    // No time passes: only the amount can end the connection, and no frame may wait for the socket.
    const size_t perFrame = 64 * KIB;
    const int frames = StepUntilDisconnected(perFrame, 0.0f);
    ASSERT_GT(frames, 0);
    EXPECT_GT(static_cast<size_t>(frames) * perFrame, GameClient::MAX_SEND_BUFFER_BYTES);
    ExpectReadFailureWithQuickRetry("the server left ");
}

TEST_F(GameClientStuckPeer, NoBytesTakenForTheLagLimitIsAReadFailure) {
    LoginToAServerThatDoesNotRead();
    // Far below the bound, far above what the sockets hold.
    m_pClient->Send(Chat(256 * KIB));
    // The reader is not held up by the writes waiting behind it.
    m_kPeer.SendFrame("{p17_still here}");
    ASSERT_TRUE(PumpUntil([&] { return m_kChat.Count() == 1; }));
    for (int i = 0; i < 100; ++i) m_pClient->Update(0.0f);
    ASSERT_TRUE(m_pClient->IsConnected());

    // One-second frames: the limit is more than 9 s without a byte going out.
    const int frames = StepUntilDisconnected(0, 1.0f);
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, 10);
    ExpectReadFailureWithQuickRetry("the server has taken no bytes for ");
}

TEST_F(GameClientStuckPeer, HeldBackBytesGoOutInOrderOnceTheServerReads) {
    LoginToAServerThatDoesNotRead();
    // At-once and queued packets interleaved, as the frames wrote them.
    std::vector<std::string> expected;
    for (int i = 0; i < 64; ++i) {
        const MsgPacket chat = Chat(4 * KIB, i);
        m_pClient->Send(chat);
        expected.push_back(chat.ToString());
        const MsgPacket queued(T::MATCH_REQUEST, "17_" + std::to_string(i));
        m_pClient->Send(queued);
        expected.push_back(queued.ToString());
        m_pClient->Update(0.0f);
    }
    m_kPeer.StartReading();
    ASSERT_TRUE(PumpUntil([&] { return m_kPeer.Received().size() >= expected.size(); }));
    EXPECT_EQ(m_kPeer.Received(), expected);
    EXPECT_TRUE(m_pClient->IsConnected());
}

// ---- name lookup ----

// A lookup that answers only when the test lets it. Shared with the lookup thread, which may outlive the client.
struct HeldLookup {
    std::mutex Lock;
    std::condition_variable Changed;
    int Calls = 0;
    bool Released = false;
    bool Returned = false;

    bool WaitFor(const std::function<bool()>& fnDone) {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, LoopbackPeer::TIMEOUT, fnDone);
    }
    void Release() {
        std::lock_guard lock(Lock);
        Released = true;
        Changed.notify_all();
    }
    bool HasReturned() {
        std::lock_guard lock(Lock);
        return Returned;
    }
};

// The first lookup waits until released and then answers strAddress; later ones answer 127.0.0.1 at once.
HostLookup HeldBack(std::shared_ptr<HeldLookup> pHeld, std::string strAddress) {
    return [pHeld, strAddress](const std::string&, std::string&) {
        std::unique_lock lock(pHeld->Lock);
        if (++pHeld->Calls > 1) return std::vector<std::string>{"127.0.0.1"};
        pHeld->Changed.notify_all();
        pHeld->Changed.wait(lock, [&] { return pHeld->Released; });
        pHeld->Returned = true;
        pHeld->Changed.notify_all();
        return std::vector<std::string>{strAddress};
    };
}

TEST_F(GameClientStuckPeer, QuitDoesNotWaitForANameLookup) {
    auto held = std::make_shared<HeldLookup>();
    m_pClient->SetHostLookup(HeldBack(held, "127.0.0.1"));
    m_pClient->Connect();
    ASSERT_TRUE(held->WaitFor([&] { return held->Calls == 1; }));

    m_pClient.reset();
    EXPECT_FALSE(held->HasReturned());
    EXPECT_EQ(m_kDisconnects.Snapshot(), (std::vector<std::string>{"-1_client destroyed"}));

    // What the abandoned lookup finally finds is not connected to.
    held->Release();
    ASSERT_TRUE(held->WaitFor([&] { return held->Returned; }));
    EXPECT_FALSE(m_kPeer.Accept(milliseconds(300)));
}

TEST_F(GameClientStuckPeer, ANewAttemptDoesNotWaitForAnAbandonedLookup) {
    // The abandoned lookup would lead to this peer: same port, another loopback address.
    LoopbackPeer stray("127.0.0.2", static_cast<uint16_t>(m_kPeer.Port()));
    auto held = std::make_shared<HeldLookup>();
    m_pClient->SetHostLookup(HeldBack(held, "127.0.0.2"));
    m_pClient->Connect();
    ASSERT_TRUE(held->WaitFor([&] { return held->Calls == 1; }));

    m_pClient->Disconnect("disconnect request from game", true, false);
    m_pClient->Connect();
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));

    held->Release();
    ASSERT_TRUE(held->WaitFor([&] { return held->Returned; }));
    EXPECT_FALSE(stray.Accept(milliseconds(300)));
    EXPECT_TRUE(m_pClient->IsConnected());
}

TEST_F(GameClientStuckPeer, ANameIsLookedUpByTheSystemResolver) {
    ConnectionSettings settings;
    settings.HostDevelop = "localhost";
    settings.Port = m_kPeer.Port();
    m_pClient = std::make_unique<GameClient>(settings, GameClient::Servers::Development, m_pClock);
    m_pClient->Connect();
    ASSERT_TRUE(m_kPeer.Accept());
    ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    EXPECT_TRUE(m_pLog->Contains("Connecting to localhost"));
}

}  // namespace
}  // namespace vornith::nettest
