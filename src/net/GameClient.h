#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/MsgPacket.h"
#include "net/NetClock.h"
#include "net/PacketReceiver.h"
#include "net/Protocol.h"

namespace vornith {

// Where the servers are. The app fills this from its settings and flags and applies it once at start.
struct ConnectionSettings {
    std::string HostLocalHome;
    std::string HostLocalSBS;
    std::string HostDevelop;
    // The embedded local server is the live server of a desktop build.
    std::string HostLive = "127.0.0.1";
    int Port = PORT;
};

// The one TCP connection to the game server. The owner calls Update once per frame on the main thread;
// listeners registered with AddListener run there, in arrival order. One reader thread per connection
// frames, parses and queues what arrives; the DISCONNECT listener may run on that thread (see Disconnect).
class GameClient {
public:
    using ConnectionTypes = vornith::ConnectionTypes;
    using Listener = PacketReceiver::Listener;

    enum class Servers : int32_t { Local = 0, LocalSBS = 1, LocalCasa = 2, Development = 3, Live = 4 };

    static constexpr std::string_view HOST_LOCAL = "127.0.0.1";
    // Deployment settings (ApplySettings); read on the main thread when connecting.
    static inline std::string HOST_LOCAL_HOME;
    static inline std::string HOST_LOCAL_SBS;
    static inline std::string HOST_DEVELOP;
    static inline std::string HOST_LIVE = "127.0.0.1";
    static inline int PORT = vornith::PORT;

    static constexpr int BUFFER_RECEIVE_SIZE = 8192;
    static constexpr int BUFFER_SEND_SIZE = 512;
    static constexpr float MAX_LAG_AMOUNT_MS = 9000.0f;
    static constexpr float MAX_LAG_AMOUNT_SECS = 9.0f;
    static constexpr int CLIENT_VERSION = vornith::CLIENT_VERSION;
    static constexpr std::string_view CLIENT_VERSION_NAME = vornith::CLIENT_VERSION_NAME;

    static inline std::atomic<float> TimeTakenForStartup{0.0f};
    static inline std::atomic<Servers> Server{Servers::Local};
    static inline std::atomic<bool> AutoReconnect{false};

    // False, with a log line and nothing changed, when the settings are unusable.
    static bool ApplySettings(const ConnectionSettings& kSettings);
    static std::string GetServerHost();
    static std::string_view ServerName(Servers eServer);
    static bool TryParseServer(std::string_view strName, Servers& eServer);

    // While set, non-forced disconnects are ignored. Every write also runs the disconnect-delay reset.
    static bool AvoidDisconnection();
    static void AvoidDisconnection(bool bValue);
    // The owner's hook that restarts its disconnect delay (the session controller zeroes waitDcTimer).
    // Runs on the thread that writes AvoidDisconnection or resumes the app, in practice the main thread.
    static void SetDisconnectDelayReset(std::function<void()> fnReset);

    explicit GameClient(std::shared_ptr<const NetClock> pClock = std::make_shared<SystemNetClock>());
    // Disconnects with "client destroyed" (forced) and joins every thread it started. Main thread.
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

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

    // Real time (seconds since start) when the last PANG for this client arrived.
    std::atomic<float> m_fLastReceivedPangTicks{0.0f};

    // Main thread, after each automatic reconnect attempt.
    std::function<void()> OnClientReconnect;
    // Runs on the connect worker thread when a connection is made, before it starts.
    void SetConnectedHook(std::function<void()> fnHook);
    // The reader pauses 200 ms after each frame while this is on (no match being played). Any thread.
    void SetReadPause(bool bPause) { m_bReadPause.store(bPause); }
    bool IsReadPauseOn() const { return m_bReadPause.load(); }

private:
    struct Connection;
    struct ConnectionThread {
        std::shared_ptr<Connection> pConnection;
        std::thread kThread;
    };

    void StartAttempt(const std::string& strHost, int iPort);
    void RunConnection(std::shared_ptr<Connection> pConnection, std::string strHost, int iPort);
    bool StartConnection(const std::shared_ptr<Connection>& pConnection);
    void ReadLoop(Connection& kConnection);
    void ReadFailed(Connection& kConnection, std::string_view strFailure);
    void DisconnectImpl(std::string_view strReason, bool bForced, bool bReconnectImmediately,
                        const Connection* pOnlyIf);
    void WritePacket(const MsgPacket& kPacket);
    void SendPing();
    void WriteQueued();
    void JoinThreads(bool bAll);
    void ReturnFromAway(std::atomic<bool>& bAwayFlag);

    std::shared_ptr<const NetClock> m_pClock;
    PacketReceiver m_kReceiver;

    std::atomic<bool> m_bIsConnected{false};
    std::atomic<bool> m_bStopWritingThread{false};
    std::atomic<bool> m_bReadPause{false};
    std::atomic<float> m_fReconnectTimer{0.0f};
    std::atomic<float> m_fBytesTimer{0.0f};
    float m_fPingTimer = 0.0f;

    // Serialises disconnects, and a connection's start against them. Taken before m_kLock.
    std::mutex m_kDisconnectLock;

    mutable std::mutex m_kLock;
    std::shared_ptr<Connection> m_pClientConnection;   // the live connection; its socket is the writer
    std::shared_ptr<Connection> m_pPendingConnection;  // an attempt in flight
    std::vector<MsgPacket> m_kDataToSend;
    std::vector<ConnectionThread> m_kThreads;
    std::function<void()> m_fnConnectedHook;

    // Keeps each packet's bytes together on the socket and guards the byte counters.
    std::mutex m_kWriteLock;
    std::string m_kWriteBuffer;
    int m_iTotalBytesSent = 0;
    std::atomic<int> m_iBps{0};

    // Main thread only: the batch of queued packets being written, kept to reuse its storage.
    std::vector<MsgPacket> m_kWriting;
};

}  // namespace vornith
