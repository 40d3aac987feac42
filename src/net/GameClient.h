#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/HostLookup.h"
#include "net/MsgPacket.h"
#include "net/NetClock.h"
#include "net/PacketReceiver.h"
#include "net/Protocol.h"

namespace vornith {

class ServerConnection;

// Where the servers are. The app fills this from its settings and flags and gives it to the client it creates.
struct ConnectionSettings {
    std::string HostLocalHome;
    std::string HostLocalSBS;
    std::string HostDevelop;
    // The embedded local server is the live server of a desktop build.
    std::string HostLive = "127.0.0.1";
    int Port = PORT;
    // How long written bytes may wait without any of them going out before the connection counts as broken: the
    // same 9 s as the missing-PANG limit. A test whose clock runs seconds of frames in microseconds turns it off.
    float MaxWriteStallSecs = 9.0f;
};

// The one TCP connection to the game server. The owner calls Update once per frame on the main thread;
// listeners registered with AddListener run there, in arrival order. One thread per connection frames,
// parses and queues what arrives and writes what the client hands it, so the main thread never waits on the
// socket; the DISCONNECT listener may run on that thread (see Disconnect).
class GameClient {
public:
    using ConnectionTypes = vornith::ConnectionTypes;
    using Listener = PacketReceiver::Listener;

    enum class Servers : int32_t { Local = 0, LocalSBS = 1, LocalCasa = 2, Development = 3, Live = 4 };

    static constexpr std::string_view HOST_LOCAL = "127.0.0.1";
    static constexpr int PORT = vornith::PORT;

    static constexpr int BUFFER_RECEIVE_SIZE = 8192;
    static constexpr int BUFFER_SEND_SIZE = 512;
    static constexpr float MAX_LAG_AMOUNT_MS = 9000.0f;
    static constexpr float MAX_LAG_AMOUNT_SECS = 9.0f;
    static constexpr int CLIENT_VERSION = vornith::CLIENT_VERSION;
    static constexpr std::string_view CLIENT_VERSION_NAME = vornith::CLIENT_VERSION_NAME;
    // Outgoing bytes the server has not taken yet; beyond this the connection counts as broken.
    static constexpr size_t MAX_SEND_BUFFER_BYTES = 1024 * 1024;

    // False, with a log line, when the settings are unusable.
    static bool CheckSettings(const ConnectionSettings& kSettings);
    static std::string GetServerHost(const ConnectionSettings& kSettings, Servers eServer);
    static std::string_view ServerName(Servers eServer);
    static bool TryParseServer(std::string_view strName, Servers& eServer);

    GameClient(ConnectionSettings kSettings, Servers eServer, std::shared_ptr<const NetClock> pClock);
    // Disconnects with "client destroyed" (forced) and joins every thread it started. A name lookup still in
    // progress is abandoned, not waited for. Main thread.
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // Extra allowance added to MAX_LAG_AMOUNT_SECS by IsNotPanging.
    std::atomic<float> TimeTakenForStartup{0.0f};
    // Which host Connect uses.
    std::atomic<Servers> Server;
    // Whether the frame step retries lost connections.
    std::atomic<bool> AutoReconnect{false};

    std::string GetServerHost() const;
    int Port() const { return m_kSettings.Port; }

    // While set, non-forced disconnects are ignored. Every write also runs the disconnect-delay reset.
    bool AvoidDisconnection() const { return m_bAvoidDc.load(); }
    void AvoidDisconnection(bool bValue);
    // The owner's hook that restarts its disconnect delay. Runs on the thread that writes AvoidDisconnection
    // or resumes the app, in practice the main thread, and also from the destructor.
    void SetDisconnectDelayReset(std::function<void()> fnReset);
    // Asked first on every pause and resume: true when a feature has handed the screen to another
    // application, so the pause keeps the connection. The owner clears its own state there.
    void SetAwayCheck(std::function<bool(bool bPaused)> fnAway);
    // How Connect turns a host into addresses; the system's resolver unless set. Before Connect.
    void SetHostLookup(HostLookup fnLookup);

    // Main thread, once per frame.
    void Update(float fDeltaTime);

    // Any thread. The first registration for a code wins.
    bool AddListener(std::string_view strCode, Listener fnListener);
    bool AddListener(MsgPacket::MsgTypes eType, Listener fnListener);

    // Main thread. Nothing happens while connected; an empty host means GetServerHost().
    void Connect(std::string_view strHost = {});
    void ConnectTo(std::string_view strHost);

    // Queued for the next frame's write step. Any thread.
    void SendToServer(MsgPacket kPacket);
    // Written now. There is no datagram channel: SendToServerUDP is the same write.
    void SendToServerInternal(const MsgPacket& kPacket);
    void SendToServerUDP(const MsgPacket& kPacket);
    // Takes the path fixed for the packet's type.
    void Send(MsgPacket kPacket);
    // The same two paths for a packet given as its type and payload: its text goes straight into kept buffers,
    // so a packet sent every frame costs no allocation.
    void SendToServer(MsgPacket::MsgTypes eType, std::string_view strRawData);
    void SendToServerInternal(MsgPacket::MsgTypes eType, std::string_view strRawData);

    // Any thread, including the DISCONNECT listener itself (a nested call does nothing).
    void Disconnect(std::string_view strReason, bool bForced, bool bReconnectImmediately);

    // The app went to the background (true) or came back (false).
    void OnApplicationPause(bool bPaused);

    int32_t ID() const { return m_kReceiver.ID(); }
    bool IsConnected() const { return m_bIsConnected.load(); }
    int64_t RTT() const { return m_kReceiver.RTT(); }
    int Bps() const { return m_iBps.load(); }
    float GetPangElapsed() const;
    bool IsNotPanging() const;
    void ReceivedPang();
    // Packets read from the connection that wait for the next frame step to reach their listeners.
    size_t QueuedPackets() const { return m_kReceiver.QueuedCount(); }

    // Real time (seconds since start) when the last PANG for this client arrived.
    std::atomic<float> m_fLastReceivedPangTicks{0.0f};

    // Main thread, after each automatic reconnect attempt.
    std::function<void()> OnClientReconnect;
    // Runs on the connection's thread when a connection is made, before it starts.
    void SetConnectedHook(std::function<void()> fnHook);
    // The reader pauses 200 ms after each frame while this is on (no match being played). Any thread.
    void SetReadPause(bool bPause) { m_bReadPause.store(bPause); }
    bool IsReadPauseOn() const { return m_bReadPause.load(); }

private:
    struct ConnectionThread {
        std::shared_ptr<ServerConnection> pConnection;
        std::thread kThread;
    };

    void StartAttempt(const std::string& strHost, int iPort);
    bool StartConnection(ServerConnection& kConnection);
    void ReadFailed(ServerConnection& kConnection, std::string_view strFailure);
    void DisconnectImpl(std::string_view strReason, bool bForced, bool bReconnectImmediately,
                        const ServerConnection* pOnlyIf);
    // Builds the bytes with fnAppend into the write buffer and hands them to the connection.
    template <typename AppendBytes>
    void WriteBytes(const AppendBytes& fnAppend);
    void SendPing();
    void WriteQueued();
    void CheckWriteStall();
    void JoinThreads(bool bAll);
    void ResetDisconnectDelay();

    const ConnectionSettings m_kSettings;
    std::shared_ptr<const NetClock> m_pClock;
    PacketReceiver m_kReceiver;

    std::atomic<bool> m_bIsConnected{false};
    std::atomic<bool> m_bStopWritingThread{false};
    std::atomic<bool> m_bReadPause{false};
    std::atomic<bool> m_bAvoidDc{false};
    // A new connection has had no time to answer a PING: its wait for PANGs starts at the next frame step (the
    // clock is the main thread's), not at the last PANG the previous connection got.
    std::atomic<bool> m_bPangWaitPending{false};
    std::atomic<float> m_fReconnectTimer{0.0f};
    std::atomic<float> m_fBytesTimer{0.0f};
    float m_fPingTimer = 0.0f;

    // Serialises disconnects, and a connection's start against them. Taken before m_kLock.
    std::mutex m_kDisconnectLock;

    mutable std::mutex m_kLock;
    std::shared_ptr<ServerConnection> m_pClientConnection;   // the live connection
    std::shared_ptr<ServerConnection> m_pPendingConnection;  // an attempt in flight
    // The texts of the packets queued for the next write step, in order.
    std::string m_strDataToSend;
    std::vector<ConnectionThread> m_kThreads;
    std::function<void()> m_fnConnectedHook;
    HostLookup m_fnHostLookup;

    // The owner's hooks; copied out under the lock and called outside it.
    std::mutex m_kHooksLock;
    std::function<void()> m_fnDisconnectDelayReset;
    std::function<bool(bool)> m_fnAwayCheck;

    // Keeps each packet's bytes together and guards the byte counters.
    std::mutex m_kWriteLock;
    std::string m_strWriteBuffer;
    int m_iTotalBytesSent = 0;
    std::atomic<int> m_iBps{0};

    // Main thread only: the batch of queued texts being written, kept to reuse its storage.
    std::string m_strWriting;
};

}  // namespace vornith
