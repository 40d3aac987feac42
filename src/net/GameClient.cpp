#include "net/GameClient.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <utility>

#include <asio.hpp>
#include <spdlog/spdlog.h>

#include "net/AwayFlags.h"
#include "net/FrameDecoder.h"

namespace vornith {

namespace {

constexpr std::chrono::milliseconds kReadPause{200};
constexpr float kReconnectDelaySecs = 5.0f;
// A read failure retries about one second later instead of five.
constexpr float kQuickReconnectTimer = 4.0f;

std::atomic<bool> avoidDc{false};

std::mutex g_kDisconnectDelayResetLock;
std::function<void()> g_fnDisconnectDelayReset;

void ResetDisconnectDelay() {
    std::function<void()> reset;
    {
        std::lock_guard lock(g_kDisconnectDelayResetLock);
        reset = g_fnDisconnectDelayReset;
    }
    if (reset) reset();
}

// Set while this thread runs a disconnect, so that a nested call from the DISCONNECT listener returns.
thread_local const GameClient* t_pDisconnecting = nullptr;

struct DisconnectingMark {
    explicit DisconnectingMark(const GameClient* pClient) : m_pOuter(std::exchange(t_pDisconnecting, pClient)) {}
    ~DisconnectingMark() { t_pDisconnecting = m_pOuter; }
    DisconnectingMark(const DisconnectingMark&) = delete;
    DisconnectingMark& operator=(const DisconnectingMark&) = delete;

private:
    // A listener may disconnect another client while this one is disconnecting.
    const GameClient* m_pOuter;
};

}  // namespace

// One connection attempt and, once it succeeds, the connection itself. Its thread connects, then reads.
// The socket is closed only when the last owner lets go, which is after that thread has ended, so a
// reader never finds its socket closed under it and never reads from another connection's socket.
struct GameClient::Connection {
    asio::io_context m_kIo;
    asio::ip::tcp::socket m_kSocket{m_kIo};
    std::atomic<bool> m_bStopReadingThread{false};
    // False once a read or write has found the connection gone.
    std::atomic<bool> m_bSocketConnected{false};
    std::atomic<bool> m_bThreadDone{false};

    // Guards m_bReading and orders a stop against the reader's processing and waits.
    std::mutex m_kMutex;
    std::condition_variable m_kWake;
    bool m_bReading = false;

    // Any thread. A blocked read wakes: shutdown ends it, or a posted close cancels the connect in flight.
    void Stop() {
        std::lock_guard lock(m_kMutex);
        m_bStopReadingThread.store(true);
        if (m_bReading) {
            asio::error_code ignored;
            m_kSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        } else {
            asio::post(m_kIo, [this] {
                asio::error_code ignored;
                m_kSocket.close(ignored);
            });
        }
        m_kWake.notify_all();
    }

    // Connect phase over: from here the socket belongs to the reader and the writers. False when stopped.
    bool BeginReading() {
        std::lock_guard lock(m_kMutex);
        if (m_bStopReadingThread.load()) return false;
        m_bReading = true;
        return true;
    }

    void WaitForStop() {
        std::unique_lock lock(m_kMutex);
        m_kWake.wait(lock, [this] { return m_bStopReadingThread.load(); });
    }

    void WaitForStopFor(std::chrono::milliseconds kDuration) {
        std::unique_lock lock(m_kMutex);
        m_kWake.wait_for(lock, kDuration, [this] { return m_bStopReadingThread.load(); });
    }

    bool Open(const asio::ip::tcp::endpoint& kEndpoint) {
        asio::error_code ec;
        m_kSocket.open(kEndpoint.protocol(), ec);
        if (ec) return false;
        // Packets are tiny and latency matters more than throughput.
        m_kSocket.set_option(asio::ip::tcp::no_delay(true), ec);
        m_kSocket.set_option(asio::socket_base::receive_buffer_size(BUFFER_RECEIVE_SIZE), ec);
        m_kSocket.set_option(asio::socket_base::send_buffer_size(BUFFER_SEND_SIZE), ec);
        return true;
    }

    // Blocks until connected, failed or stopped.
    bool ConnectTo(const std::string& strHost, int iPort) {
        asio::error_code ec;
        asio::ip::tcp::resolver resolver(m_kIo);
        const auto endpoints = resolver.resolve(strHost, std::to_string(iPort), ec);
        if (ec) {
            spdlog::debug("connect to {}:{} failed: {}", strHost, iPort, ec.message());
            return false;
        }
        for (const auto& entry : endpoints) {
            if (m_bStopReadingThread.load() || !Open(entry.endpoint())) return false;
            asio::error_code connectResult = asio::error::would_block;
            m_kSocket.async_connect(entry.endpoint(), [&connectResult](const asio::error_code& result) {
                connectResult = result;
            });
            m_kIo.restart();
            m_kIo.run();
            if (!connectResult) return true;
            spdlog::debug("connect to {}:{} failed: {}", strHost, iPort, connectResult.message());
            m_kSocket.close(ec);
        }
        return false;
    }
};

// ---- class-wide ----

bool GameClient::ApplySettings(const ConnectionSettings& kSettings) {
    if (kSettings.Port < 1 || kSettings.Port > 65535) {
        spdlog::error("server port {} is out of range (1-65535); keeping {}", kSettings.Port, PORT);
        return false;
    }
    HOST_LOCAL_HOME = kSettings.HostLocalHome;
    HOST_LOCAL_SBS = kSettings.HostLocalSBS;
    HOST_DEVELOP = kSettings.HostDevelop;
    HOST_LIVE = kSettings.HostLive;
    PORT = kSettings.Port;
    return true;
}

std::string GameClient::GetServerHost() {
    switch (Server.load()) {
        case Servers::Local: return std::string(HOST_LOCAL);
        case Servers::LocalSBS: return HOST_LOCAL_SBS;
        case Servers::LocalCasa: return HOST_LOCAL_HOME;
        case Servers::Development: return HOST_DEVELOP;
        case Servers::Live: return HOST_LIVE;
    }
    return std::string(HOST_LOCAL);
}

std::string_view GameClient::ServerName(Servers eServer) {
    switch (eServer) {
        case Servers::Local: return "Local";
        case Servers::LocalSBS: return "LocalSBS";
        case Servers::LocalCasa: return "LocalCasa";
        case Servers::Development: return "Development";
        case Servers::Live: return "Live";
    }
    return "";
}

bool GameClient::TryParseServer(std::string_view strName, Servers& eServer) {
    for (Servers server : {Servers::Local, Servers::LocalSBS, Servers::LocalCasa, Servers::Development, Servers::Live}) {
        if (ServerName(server) == strName) {
            eServer = server;
            return true;
        }
    }
    return false;
}

bool GameClient::AvoidDisconnection() { return avoidDc.load(); }

void GameClient::AvoidDisconnection(bool bValue) {
    avoidDc.store(bValue);
    ResetDisconnectDelay();
}

void GameClient::SetDisconnectDelayReset(std::function<void()> fnReset) {
    std::lock_guard lock(g_kDisconnectDelayResetLock);
    g_fnDisconnectDelayReset = std::move(fnReset);
}

// ---- lifetime ----

GameClient::GameClient(std::shared_ptr<const NetClock> pClock) : m_pClock(std::move(pClock)), m_kReceiver(*m_pClock) {}

GameClient::~GameClient() {
    AvoidDisconnection(false);
    Disconnect("client destroyed", true, false);
    JoinThreads(true);
}

void GameClient::SetConnectedHook(std::function<void()> fnHook) {
    std::lock_guard lock(m_kLock);
    m_fnConnectedHook = std::move(fnHook);
}

bool GameClient::AddListener(std::string_view strCode, Listener fnListener) {
    return m_kReceiver.AddListener(strCode, std::move(fnListener));
}

bool GameClient::AddListener(MsgPacket::MsgTypes eType, Listener fnListener) {
    return m_kReceiver.AddListener(MsgPacket::GetType(eType), std::move(fnListener));
}

// ---- frame step ----

void GameClient::Update(float fDeltaTime) {
    JoinThreads(false);

    if (AutoReconnect.load() && !IsConnected()) {
        m_fReconnectTimer.fetch_add(fDeltaTime);
        if (m_fReconnectTimer.load() > kReconnectDelaySecs) {
            Disconnect("reconnecting", false, false);
            Connect();
            if (OnClientReconnect) OnClientReconnect();
        }
    }
    if (!IsConnected()) return;

    m_fBytesTimer.fetch_add(fDeltaTime);
    m_kReceiver.Dispatch();

    m_fPingTimer += fDeltaTime;
    if (m_fPingTimer >= 1.0f) SendPing();

    WriteQueued();
}

void GameClient::SendPing() {
    m_fPingTimer = 0.0f;
    m_kReceiver.MarkPingSent(m_pClock->NowTicks());
    WritePacket(MsgPacket(MsgPacket::MsgTypes::PING, std::to_string(ID()) + "_" + std::to_string(RTT())));
}

void GameClient::WriteQueued() {
    {
        std::lock_guard lock(m_kLock);
        if (m_kDataToSend.empty()) return;
        m_kWriting.swap(m_kDataToSend);
    }
    if (!m_bStopWritingThread.load()) {
        for (const MsgPacket& packet : m_kWriting) WritePacket(packet);
    }
    m_kWriting.clear();
}

// Threads whose connection is over are joined here on the main thread, never by themselves.
void GameClient::JoinThreads(bool bAll) {
    std::vector<ConnectionThread> finished;
    {
        std::lock_guard lock(m_kLock);
        for (auto it = m_kThreads.begin(); it != m_kThreads.end();) {
            if (bAll || it->pConnection->m_bThreadDone.load()) {
                finished.push_back(std::move(*it));
                it = m_kThreads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (ConnectionThread& entry : finished) entry.kThread.join();
}

// ---- connecting ----

void GameClient::Connect(std::string_view strHost) {
    if (IsConnected()) return;
    const std::string host = strHost.empty() ? GetServerHost() : std::string(strHost);
    spdlog::info("Connecting to {}", GetServerHost());
    m_fReconnectTimer.store(0.0f);
    JoinThreads(false);
    if (host.empty()) {
        spdlog::error("no address is set for server {}; nothing to connect to", ServerName(Server.load()));
        return;
    }
    StartAttempt(host, PORT);
}

void GameClient::ConnectTo(std::string_view strHost) { Connect(strHost); }

void GameClient::StartAttempt(const std::string& strHost, int iPort) {
    auto connection = std::make_shared<Connection>();
    std::shared_ptr<Connection> abandoned;
    {
        std::lock_guard lock(m_kLock);
        abandoned = std::exchange(m_pPendingConnection, connection);
        m_kThreads.push_back({connection, std::thread(&GameClient::RunConnection, this, connection, strHost, iPort)});
    }
    // Only the newest attempt may become the connection.
    if (abandoned) abandoned->Stop();
}

void GameClient::RunConnection(std::shared_ptr<Connection> pConnection, std::string strHost, int iPort) {
    if (pConnection->ConnectTo(strHost, iPort) && pConnection->BeginReading() && StartConnection(pConnection)) {
        ReadLoop(*pConnection);
    }
    pConnection->m_bThreadDone.store(true);
}

bool GameClient::StartConnection(const std::shared_ptr<Connection>& pConnection) {
    std::function<void()> connectedHook;
    {
        std::lock_guard lock(m_kLock);
        if (m_pPendingConnection != pConnection || IsConnected()) return false;
        connectedHook = m_fnConnectedHook;
    }
    if (connectedHook) connectedHook();
    spdlog::info("Connected successfully!");
    {
        std::lock_guard disconnectGuard(m_kDisconnectLock);
        std::lock_guard lock(m_kLock);
        if (m_pPendingConnection != pConnection || IsConnected()) return false;
        m_pPendingConnection.reset();
        m_pClientConnection = pConnection;
        pConnection->m_bSocketConnected.store(true);
        m_bStopWritingThread.store(false);
        m_bIsConnected.store(true);
    }
    spdlog::info("Starting READ thread");
    return true;
}

// ---- reading ----

void GameClient::ReadLoop(Connection& kConnection) {
    FrameDecoder decoder;
    std::array<char, BUFFER_RECEIVE_SIZE> buffer{};
    while (!kConnection.m_bStopReadingThread.load()) {
        std::string_view text;
        asio::error_code ec;
        FrameDecoder::Results result = decoder.Next(text);
        while (result == FrameDecoder::Results::NeedMore && !ec) {
            const size_t received = kConnection.m_kSocket.read_some(asio::buffer(buffer), ec);
            if (!ec) {
                decoder.Append(buffer.data(), received);
                result = decoder.Next(text);
            }
        }
        if (ec) {
            // Our own stop, the peer's end of stream, or a broken socket.
            if (kConnection.m_bStopReadingThread.load()) break;
            kConnection.m_bSocketConnected.store(false);
            if (ec == asio::error::eof && !decoder.HasPartialFrame()) {
                // End of stream is not a failure, and nothing more can arrive: wait to be stopped.
                kConnection.WaitForStop();
                break;
            }
            ReadFailed(kConnection, ec == asio::error::eof ? std::string("end of stream inside a frame") : ec.message());
            break;
        }
        if (result == FrameDecoder::Results::BadLength) {
            ReadFailed(kConnection, "invalid frame length " + std::to_string(decoder.BadLengthValue()));
            break;
        }
        if (!text.empty()) {
            std::string failure;
            {
                // Under the connection's lock so that a disconnect never interleaves with the update of ID.
                std::lock_guard lock(kConnection.m_kMutex);
                if (kConnection.m_bStopReadingThread.load()) break;
                try {
                    m_kReceiver.ProcessText(text);
                } catch (const std::exception& e) {
                    failure = e.what();
                }
            }
            if (!failure.empty()) {
                ReadFailed(kConnection, failure);
                break;
            }
        }
        if (m_bReadPause.load()) kConnection.WaitForStopFor(kReadPause);
    }
    spdlog::info("Terminating READ thread");
}

void GameClient::ReadFailed(Connection& kConnection, std::string_view strFailure) {
    spdlog::error("ReadDataFromStream exception --> {}", strFailure);
    DisconnectImpl("exception while reading , server could be off", true, true, &kConnection);
    // Also when this connection was already replaced: its socket is broken either way.
    kConnection.m_bStopReadingThread.store(true);
}

// ---- writing ----

void GameClient::SendToServer(MsgPacket kPacket) {
    std::lock_guard lock(m_kLock);
    m_kDataToSend.push_back(std::move(kPacket));
}

void GameClient::SendToServerInternal(const MsgPacket& kPacket) { WritePacket(kPacket); }

void GameClient::SendToServerUDP(const MsgPacket& kPacket) { WritePacket(kPacket); }

void GameClient::Send(MsgPacket kPacket) {
    if (MsgPacket::GetWritePath(kPacket.Type) == MsgPacket::WritePaths::AtOnce) {
        WritePacket(kPacket);
    } else {
        SendToServer(std::move(kPacket));
    }
}

void GameClient::WritePacket(const MsgPacket& kPacket) {
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(m_kLock);
        connection = m_pClientConnection;
    }
    if (!connection) {
        Disconnect("stream writer is null", false, false);
        return;
    }
    std::lock_guard writeLock(m_kWriteLock);
    m_kWriteBuffer.clear();
    kPacket.AppendTo(m_kWriteBuffer);
    m_iTotalBytesSent += static_cast<int>(m_kWriteBuffer.size());
    if (m_fBytesTimer.load() >= 1.0f) {
        m_iBps.store(m_iTotalBytesSent);
        m_iTotalBytesSent = 0;
        m_fBytesTimer.store(0.0f);
    }
    asio::error_code ec;
    asio::write(connection->m_kSocket, asio::buffer(m_kWriteBuffer), ec);
    // A failed write is not acted on here: the missing PANGs show the session controller a dead connection.
    if (ec) connection->m_bSocketConnected.store(false);
}

// ---- disconnecting ----

void GameClient::Disconnect(std::string_view strReason, bool bForced, bool bReconnectImmediately) {
    DisconnectImpl(strReason, bForced, bReconnectImmediately, nullptr);
}

void GameClient::DisconnectImpl(std::string_view strReason, bool bForced, bool bReconnectImmediately,
                                const Connection* pOnlyIf) {
    if (t_pDisconnecting == this) return;
    std::lock_guard disconnectGuard(m_kDisconnectLock);
    DisconnectingMark mark(this);

    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(m_kLock);
        connection = m_pClientConnection;
    }
    // A reader reports only on its own connection, never on a newer one.
    if (pOnlyIf != nullptr && connection.get() != pOnlyIf) return;
    if (!bForced) {
        if ((!connection || !connection->m_bSocketConnected.load()) && AvoidDisconnection()) {
            AvoidDisconnection(false);
        }
        if (AvoidDisconnection() || !IsConnected()) return;
    }

    spdlog::info("!!!) Disconnect {}", strReason);
    m_fReconnectTimer.store(0.0f);
    m_kReceiver.ResetRTT();

    // The server never sees this packet: it tells our own listener, with the identifier still set.
    if (const Listener* listener = m_kReceiver.FindListener(MsgPacket::MsgTypes::DISCONNECT)) {
        const MsgPacket packet(MsgPacket::MsgTypes::DISCONNECT, std::to_string(ID()) + "_" + std::string(strReason));
        try {
            (*listener)(packet);
        } catch (...) {
            spdlog::warn("DISCONNECT listener failed; ignored");
        }
    }

    std::shared_ptr<Connection> pending;
    {
        std::lock_guard lock(m_kLock);
        connection = std::move(m_pClientConnection);
        pending = std::move(m_pPendingConnection);
    }
    m_bStopWritingThread.store(true);
    if (connection) connection->Stop();
    if (pending) pending->Stop();
    // After the stop, so that a packet the old reader was still processing cannot bring them back.
    m_kReceiver.ResetID();
    m_kReceiver.ResetRTT();
    m_bIsConnected.store(false);

    if (bReconnectImmediately) m_fReconnectTimer.store(kQuickReconnectTimer);
}

// ---- watchdog values and pause ----

float GameClient::GetPangElapsed() const { return m_pClock->RealtimeSinceStartup() - m_fLastReceivedPangTicks.load(); }

bool GameClient::IsNotPanging() const { return GetPangElapsed() > MAX_LAG_AMOUNT_SECS + TimeTakenForStartup.load(); }

void GameClient::ReceivedPang() { m_fLastReceivedPangTicks.store(m_pClock->RealtimeSinceStartup()); }

void GameClient::OnApplicationPause(bool bPaused) {
    if (AwayFlags::WaitingForWhatsApp.load()) {
        if (!bPaused) ReturnFromAway(AwayFlags::WaitingForWhatsApp);
        return;
    }
    if (AwayFlags::WaitingForInterstitial.load()) {
        if (!bPaused) ReturnFromAway(AwayFlags::WaitingForInterstitial);
        return;
    }
    if (AwayFlags::IsShowingAchies.load()) {
        if (!bPaused) {
            spdlog::info("no more showing achies");
            ReturnFromAway(AwayFlags::IsShowingAchies);
        }
        return;
    }
    // A disconnected client retries on the next frame.
    if (!AvoidDisconnection()) m_fReconnectTimer.store(kReconnectDelaySecs);
}

void GameClient::ReturnFromAway(std::atomic<bool>& bAwayFlag) {
    ResetDisconnectDelay();
    ReceivedPang();
    bAwayFlag.store(false);
    AvoidDisconnection(false);
}

}  // namespace vornith
