/*
 * Keeps one TCP connection alive and moves packets over it. Connect starts an attempt on its own
 * thread, and StartConnection turns the newest attempt into the live connection. Received texts go
 * to the receiver, whose queue Update dispatches on the main thread; outgoing packets are either
 * queued for Update or handed to the connection at once. Read failures, write stalls and an
 * overfull send buffer all end in DisconnectImpl, after which Update may retry. m_kLock guards the
 * connection pointers and the send queue, and is released before hooks, listeners or joins run.
 */
#include "net/GameClient.h"

#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "net/ServerConnection.h"

namespace vornith {

namespace {

constexpr float RECONNECT_DELAY_SECS = 5.0f;
// A read failure retries about one second later instead of five.
constexpr float QUICK_RECONNECT_TIMER = 4.0f;
// Room for many frames of outgoing packets: a frame that sends more than any before must not grow the buffers.
constexpr size_t WRITE_ROOM = 16 * 1024;

// Set while this thread runs a disconnect, so that a nested call from the DISCONNECT listener returns.
thread_local const GameClient* t_pDisconnecting = nullptr;

// Marks nest like a stack: if client A's listener disconnects client B, the mark names B for that
// time and A again afterwards.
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

// ---- settings ----

bool GameClient::CheckSettings(const ConnectionSettings& kSettings) {
    // The settings are only judged here, not changed; falling back to the port named in the log is
    // left to the caller.
    if (kSettings.Port < 1 || kSettings.Port > 65535) {
        spdlog::error("server port {} is out of range (1-65535); keeping {}", kSettings.Port, PORT);
        return false;
    }
    return true;
}

std::string GameClient::GetServerHost(const ConnectionSettings& kSettings, Servers eServer) {
    switch (eServer) {
        case Servers::Local: return std::string(HOST_LOCAL);
        case Servers::LocalSBS: return kSettings.HostLocalSBS;
        case Servers::LocalCasa: return kSettings.HostLocalHome;
        case Servers::Development: return kSettings.HostDevelop;
        case Servers::Live: return kSettings.HostLive;
    }
    // Reached only by a number cast to Servers that matches none of its values.
    return std::string(HOST_LOCAL);
}

std::string GameClient::GetServerHost() const { return GetServerHost(m_kSettings, Server.load()); }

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

// The spelling must match ServerName exactly, so "live" fails, and on failure eServer keeps its
// old value. A new server has to be added to this list as well as to the switches above.
bool GameClient::TryParseServer(std::string_view strName, Servers& eServer) {
    for (Servers server :
         {Servers::Local, Servers::LocalSBS, Servers::LocalCasa, Servers::Development, Servers::Live}) {
        if (ServerName(server) == strName) {
            eServer = server;
            return true;
        }
    }
    return false;
}

// ---- lifetime and hooks ----

GameClient::GameClient(ConnectionSettings kSettings, Servers eServer, std::shared_ptr<const NetClock> pClock)
    : Server(eServer),
      m_kSettings(std::move(kSettings)),
      m_pClock(std::move(pClock)),
      m_kReceiver(*m_pClock),
      m_fnHostLookup(LookUpHost) {
    // The queue and the batch get equal room because WriteQueued swaps their storage.
    m_strDataToSend.reserve(WRITE_ROOM);
    m_strWriting.reserve(WRITE_ROOM);
    m_strWriteBuffer.reserve(WRITE_ROOM);
}

GameClient::~GameClient() {
    AvoidDisconnection(false);
    // Forced, so it also stops an attempt that has not connected yet. It has to come before the
    // join, which waits for every thread, and the threads have to be over before the members they
    // use through their callbacks go away.
    Disconnect("client destroyed", true, false);
    JoinThreads(true);
}

void GameClient::AvoidDisconnection(bool bValue) {
    m_bAvoidDc.store(bValue);
    ResetDisconnectDelay();
}

void GameClient::SetDisconnectDelayReset(std::function<void()> fnReset) {
    std::lock_guard lock(m_kHooksLock);
    m_fnDisconnectDelayReset = std::move(fnReset);
}

void GameClient::ResetDisconnectDelay() {
    std::function<void()> reset;
    {
        std::lock_guard lock(m_kHooksLock);
        reset = m_fnDisconnectDelayReset;
    }
    // Called outside the lock, so a hook that replaces itself through SetDisconnectDelayReset does
    // not lock the same mutex twice.
    if (reset) reset();
}

void GameClient::SetAwayCheck(std::function<bool(bool bPaused)> fnAway) {
    std::lock_guard lock(m_kHooksLock);
    m_fnAwayCheck = std::move(fnAway);
}

void GameClient::SetHostLookup(HostLookup fnLookup) {
    // StartAttempt copies the lookup under this lock, so a change reaches later attempts only.
    std::lock_guard lock(m_kLock);
    m_fnHostLookup = std::move(fnLookup);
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
    if (m_bPangWaitPending.exchange(false)) ReceivedPang();

    if (AutoReconnect.load() && !IsConnected()) {
        m_fReconnectTimer.fetch_add(fDeltaTime);
        if (m_fReconnectTimer.load() > RECONNECT_DELAY_SECS) {
            // Not forced, so with no connection up it lifts AvoidDisconnection if that was set and
            // then returns. An attempt still in flight is replaced in StartAttempt.
            Disconnect("reconnecting", false, false);
            Connect();
            if (OnClientReconnect) OnClientReconnect();
        }
    }
    if (!IsConnected()) return;

    m_fBytesTimer.fetch_add(fDeltaTime);
    m_kReceiver.Dispatch();

    // A listener run by Dispatch may have dropped the connection. The steps below allow for that,
    // since each one looks the connection up again.
    m_fPingTimer += fDeltaTime;
    if (m_fPingTimer >= 1.0f) SendPing();

    WriteQueued();
    CheckWriteStall();
}

void GameClient::SendPing() {
    m_fPingTimer = 0.0f;
    // Marked before the write, because the answer can arrive on the connection's thread as soon as
    // the bytes are out.
    m_kReceiver.MarkPingSent(m_pClock->NowTicks());
    fmt::memory_buffer payload;
    // ID 7 with a round trip of 45 is sent as "7_45".
    fmt::format_to(std::back_inserter(payload), "{}_{}", ID(), RTT());
    SendToServerInternal(MsgPacket::MsgTypes::PING, std::string_view(payload.data(), payload.size()));
}

void GameClient::WriteQueued() {
    {
        std::lock_guard lock(m_kLock);
        if (m_strDataToSend.empty()) return;
        // The swap keeps the lock short, so threads that queue packets do not wait for the copy.
        // m_strWriting is empty at this point because every run that fills it ends by clearing it.
        m_strWriting.swap(m_strDataToSend);
    }
    // If the connection ended after Update's check, the batch is dropped rather than kept for the
    // next connection.
    if (!m_bStopWritingThread.load()) WriteBytes([this](std::string& out) { out.append(m_strWriting); });
    m_strWriting.clear();
}

// A server that stops reading is as gone as one that stops writing.
void GameClient::CheckWriteStall() {
    // The shared pointer keeps the connection alive after the lock is released, even if another
    // thread disconnects meanwhile.
    std::shared_ptr<ServerConnection> connection;
    {
        std::lock_guard lock(m_kLock);
        connection = m_pClientConnection;
    }
    if (!connection) return;
    const float stalled = connection->WriteStallSeconds(m_pClock->RealtimeSinceStartup());
    if (stalled > m_kSettings.MaxWriteStallSecs) {
        ReadFailed(*connection,
                   "the server has taken no bytes for " + std::to_string(static_cast<int>(stalled)) + " s");
    }
}

// Threads whose connection is over are joined here on the main thread, never by themselves.
void GameClient::JoinThreads(bool bAll) {
    std::vector<ConnectionThread> finished;
    {
        std::lock_guard lock(m_kLock);
        for (auto it = m_kThreads.begin(); it != m_kThreads.end();) {
            // The done flag is the last thing a thread sets, so joining such a thread hardly
            // waits.
            if (bAll || it->pConnection->m_bThreadDone.load()) {
                finished.push_back(std::move(*it));
                it = m_kThreads.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined without m_kLock, which a connection's thread may itself need in order to finish. The
    // moved entries also own the connections, which the threads reach through a plain pointer, so
    // these outlive the joins.
    for (ConnectionThread& entry : finished) entry.kThread.join();
}

// ---- connecting ----

void GameClient::Connect(std::string_view strHost) {
    if (IsConnected()) return;
    const std::string host = strHost.empty() ? GetServerHost() : std::string(strHost);
    spdlog::info("Connecting to {}", GetServerHost());
    // Reset before the host is checked, so with AutoReconnect on and no address set the error
    // returns every five seconds and not every frame.
    m_fReconnectTimer.store(0.0f);
    JoinThreads(false);
    // Three of the hosts in ConnectionSettings have no default, so choosing such a server without
    // setting its address ends here.
    if (host.empty()) {
        spdlog::error("no address is set for server {}; nothing to connect to", ServerName(Server.load()));
        return;
    }
    StartAttempt(host, Port());
}

void GameClient::ConnectTo(std::string_view strHost) { Connect(strHost); }

void GameClient::StartAttempt(const std::string& strHost, int iPort) {
    // The callbacks hold a bare this pointer, which stays valid because the destructor joins every
    // thread.
    ServerConnection::Callbacks callbacks;
    callbacks.OnConnected = [this](ServerConnection& kConnection) { return StartConnection(kConnection); };
    callbacks.OnText = [this](std::string_view strText) { m_kReceiver.ProcessText(strText); };
    callbacks.OnReadFailed = [this](ServerConnection& kConnection, std::string_view strFailure) {
        ReadFailed(kConnection, strFailure);
    };
    callbacks.ReadPause = [this] { return m_bReadPause.load(); };
    auto connection = std::make_shared<ServerConnection>(std::move(callbacks));

    std::shared_ptr<ServerConnection> abandoned;
    {
        std::lock_guard lock(m_kLock);
        abandoned = std::exchange(m_pPendingConnection, connection);
        // The thread starts while m_kLock is held, so its StartConnection cannot look at the
        // pending attempt before this block is done. The entry's shared pointer keeps the
        // connection alive for the thread, which captures only a plain pointer.
        m_kThreads.push_back(
            {connection, std::thread([connection = connection.get(), strHost, iPort, lookup = m_fnHostLookup] {
                 connection->Run(strHost, iPort, lookup);
                 connection->m_bThreadDone.store(true);
             })});
    }
    // Only the newest attempt may become the connection.
    if (abandoned) abandoned->Stop();
}

// On the connection's thread, once the socket is connected.
bool GameClient::StartConnection(ServerConnection& kConnection) {
    std::function<void()> connectedHook;
    {
        std::lock_guard lock(m_kLock);
        // An attempt that was replaced or cancelled stops here, before the connected hook runs for
        // it.
        if (m_pPendingConnection.get() != &kConnection || IsConnected()) return false;
        connectedHook = m_fnConnectedHook;
    }
    if (connectedHook) connectedHook();
    spdlog::info("Connected successfully!");
    {
        // Waits for a disconnect in progress. That disconnect empties the pending slot, so the
        // check below then refuses this attempt.
        std::lock_guard disconnectGuard(m_kDisconnectLock);
        std::lock_guard lock(m_kLock);
        // Checked again because the hook ran without the lock, and a disconnect or a newer attempt
        // may have come in between.
        if (m_pPendingConnection.get() != &kConnection || IsConnected()) return false;
        m_pClientConnection = std::move(m_pPendingConnection);
        kConnection.m_bSocketConnected.store(true);
        m_bPangWaitPending.store(true);
        m_bStopWritingThread.store(false);
        // Set last: Update reads it without a lock, and by then the connection and the pending
        // PANG wait must be in place.
        m_bIsConnected.store(true);
    }
    spdlog::info("Starting READ thread");
    return true;
}

void GameClient::ReadFailed(ServerConnection& kConnection, std::string_view strFailure) {
    spdlog::error("ReadDataFromStream exception --> {}", strFailure);
    // Naming the connection makes this a no-op when a newer one is already live. It is forced, so
    // AvoidDisconnection does not hold it back.
    DisconnectImpl("exception while reading , server could be off", true, true, &kConnection);
    // Needed even when DisconnectImpl returned early, since the failed connection would otherwise
    // keep running.
    kConnection.Stop();
}

// ---- writing ----

void GameClient::SendToServer(MsgPacket kPacket) {
    std::lock_guard lock(m_kLock);
    kPacket.AppendTo(m_strDataToSend);
}

void GameClient::SendToServer(MsgPacket::MsgTypes eType, std::string_view strRawData) {
    std::lock_guard lock(m_kLock);
    MsgPacket::AppendText(m_strDataToSend, eType, strRawData);
}

void GameClient::SendToServerInternal(const MsgPacket& kPacket) {
    WriteBytes([&kPacket](std::string& out) { kPacket.AppendTo(out); });
}

void GameClient::SendToServerInternal(MsgPacket::MsgTypes eType, std::string_view strRawData) {
    WriteBytes([eType, strRawData](std::string& out) { MsgPacket::AppendText(out, eType, strRawData); });
}

void GameClient::SendToServerUDP(const MsgPacket& kPacket) { SendToServerInternal(kPacket); }

void GameClient::Send(MsgPacket kPacket) {
    // A packet written at once overtakes those queued earlier in the same frame, which wait for
    // Update.
    if (MsgPacket::GetWritePath(kPacket.Type) == MsgPacket::WritePaths::AtOnce) {
        SendToServerInternal(kPacket);
    } else {
        SendToServer(std::move(kPacket));
    }
}

// Never waits for the socket: the bytes join the connection's buffer, which its own thread drains.
// A failed write is not acted on here: the missing PANGs show the session controller a dead connection.
template <typename AppendBytes>
void GameClient::WriteBytes(const AppendBytes& fnAppend) {
    std::shared_ptr<ServerConnection> connection;
    {
        std::lock_guard lock(m_kLock);
        connection = m_pClientConnection;
    }
    // The bytes are discarded. The unforced disconnect finds nothing to close, but it lifts
    // AvoidDisconnection if that was set.
    if (!connection) {
        Disconnect("stream writer is null", false, false);
        return;
    }
    size_t waiting = 0;
    {
        std::lock_guard writeLock(m_kWriteLock);
        m_strWriteBuffer.clear();
        fnAppend(m_strWriteBuffer);
        m_iTotalBytesSent += static_cast<int>(m_strWriteBuffer.size());
        // The first write after a full second publishes the total, its own bytes included: 300
        // bytes, then 200 at 1.1 s, make Bps 500.
        if (m_fBytesTimer.load() >= 1.0f) {
            m_iBps.store(m_iTotalBytesSent);
            m_iTotalBytesSent = 0;
            m_fBytesTimer.store(0.0f);
        }
        waiting = connection->Write(m_strWriteBuffer);
    }
    // Tested after the write lock is released, because ReadFailed can run the DISCONNECT listener,
    // and a listener that sends would take that lock again. Exactly 1 MiB waiting is still
    // accepted.
    if (waiting > MAX_SEND_BUFFER_BYTES) {
        ReadFailed(*connection, "the server left " + std::to_string(waiting) + " bytes unread");
    }
}

// ---- disconnecting ----

void GameClient::Disconnect(std::string_view strReason, bool bForced, bool bReconnectImmediately) {
    DisconnectImpl(strReason, bForced, bReconnectImmediately, nullptr);
}

void GameClient::DisconnectImpl(std::string_view strReason, bool bForced, bool bReconnectImmediately,
                                const ServerConnection* pOnlyIf) {
    // Has to come before the lock: in a nested call this thread already holds the mutex, which is
    // not recursive, and would wait for itself.
    if (t_pDisconnecting == this) return;
    std::lock_guard disconnectGuard(m_kDisconnectLock);
    DisconnectingMark mark(this);

    std::shared_ptr<ServerConnection> connection;
    {
        std::lock_guard lock(m_kLock);
        connection = m_pClientConnection;
    }
    // A connection reports only on itself, never on a newer one.
    if (pOnlyIf != nullptr && connection.get() != pOnlyIf) return;
    if (!bForced) {
        // AvoidDisconnection shields only a connection whose socket is up. If the socket is gone
        // while IsConnected still holds, lifting the flag lets this request through; if there is
        // no connection at all, the next check returns.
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
        // With ID 7 and the reason "client destroyed" the payload is "7_client destroyed". m_kLock
        // is free here, so the listener may send; while a live connection is being dropped
        // IsConnected still reads true, so a Connect from the listener does nothing.
        const MsgPacket packet(MsgPacket::MsgTypes::DISCONNECT, std::to_string(ID()) + "_" + std::string(strReason));
        try {
            (*listener)(packet);
        } catch (...) {
            spdlog::warn("DISCONNECT listener failed; ignored");
        }
    }

    std::shared_ptr<ServerConnection> pending;
    {
        std::lock_guard lock(m_kLock);
        // Both slots are emptied under the lock, so an attempt that reaches StartConnection later
        // no longer finds itself pending and gives up.
        connection = std::move(m_pClientConnection);
        pending = std::move(m_pPendingConnection);
    }
    m_bStopWritingThread.store(true);
    if (connection) connection->Stop();
    if (pending) pending->Stop();
    // After the stop, so that a packet the old connection was still processing cannot bring them back.
    m_kReceiver.ResetID();
    m_kReceiver.ResetRTT();
    // Cleared after the resets, because Update starts a reconnect only once this is false, and the
    // new connection must not have its ID wiped by the old one's teardown.
    m_bIsConnected.store(false);

    if (bReconnectImmediately) m_fReconnectTimer.store(QUICK_RECONNECT_TIMER);
}

// ---- watchdog values and pause ----

float GameClient::GetPangElapsed() const { return m_pClock->RealtimeSinceStartup() - m_fLastReceivedPangTicks.load(); }

bool GameClient::IsNotPanging() const {
    // With a startup allowance of 2 s the limit is 9 + 2 = 11 s. IsConnected plays no part, so the
    // elapsed time keeps growing after a disconnect.
    return !m_bPangWaitPending.load() && GetPangElapsed() > MAX_LAG_AMOUNT_SECS + TimeTakenForStartup.load();
}

void GameClient::ReceivedPang() { m_fLastReceivedPangTicks.store(m_pClock->RealtimeSinceStartup()); }

void GameClient::OnApplicationPause(bool bPaused) {
    std::function<bool(bool)> away;
    {
        std::lock_guard lock(m_kHooksLock);
        away = m_fnAwayCheck;
    }
    // When the hook claims a pause, nothing changes and the reconnect timer below is left alone.
    if (away && away(bPaused)) {
        // Back from the other application: the missing PANGs of the time away do not count.
        if (!bPaused) {
            ResetDisconnectDelay();
            ReceivedPang();
            AvoidDisconnection(false);
        }
        return;
    }
    // A disconnected client retries on the next frame.
    if (!AvoidDisconnection()) m_fReconnectTimer.store(RECONNECT_DELAY_SECS);
}

}  // namespace vornith
