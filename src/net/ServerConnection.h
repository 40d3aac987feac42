#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>

#include "net/FrameDecoder.h"
#include "net/HandlerMemory.h"
#include "net/HostLookup.h"

namespace vornith {

// One attempt at the server and, once it connects, the connection itself. Everything that touches the
// socket runs on the thread that calls Run, so no other thread ever waits on the socket: writers hand over
// bytes, a stop is posted. The name lookup runs on a thread of its own, because a lookup in progress cannot
// be interrupted; a stop abandons it and it ends by itself.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    // All run on the connection's thread.
    struct Callbacks {
        // Connected; false when this attempt may no longer become the connection.
        std::function<bool(ServerConnection&)> OnConnected;
        // One packet text. A throw is a read failure.
        std::function<void(std::string_view)> OnText;
        std::function<void(ServerConnection&, std::string_view)> OnReadFailed;
        // While true, the reader pauses after each frame.
        std::function<bool()> ReadPause;
    };

    explicit ServerConnection(Callbacks kCallbacks);
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The connection's thread: looks the host up, connects, then reads and writes until stopped or failed.
    void Run(const std::string& strHost, int iPort, const HostLookup& fnLookup);

    // Any thread. Ends every operation so that Run returns; a lookup in progress is left to finish alone.
    void Stop();

    // Any thread. The bytes wait behind earlier ones and go out as the socket takes them. Returns how many
    // bytes are waiting now. After a failed write everything is dropped, as a dead socket would.
    size_t Write(std::string_view strBytes);

    // Main thread, once per frame: how long bytes have been waiting without any of them going out.
    float WriteStallSeconds(float fNow);

    // False once a read or write has found the connection gone.
    std::atomic<bool> m_bSocketConnected{false};
    std::atomic<bool> m_bThreadDone{false};

private:
    void LookedUp(std::vector<std::string> kAddresses, std::string strFailure);
    void ConnectNext(size_t iIndex);
    bool Open(const asio::ip::tcp::endpoint& kEndpoint);
    void Connected();
    void ReadNext();
    void OnRead(const asio::error_code& kError, size_t iReceived);
    bool Process(std::string_view strText);
    void ReadFailed(std::string_view strFailure);
    void WriteNext();
    void OnWritten(const asio::error_code& kError, size_t iWritten);
    void Close();

    Callbacks m_kCallbacks;
    // Where the write step posted by Write lives (one is posted at a time); before m_kIo, which may still hold it.
    HandlerMemory m_kWritePostMemory;
    asio::io_context m_kIo;
    asio::ip::tcp::socket m_kSocket{m_kIo};
    asio::steady_timer m_kPauseTimer{m_kIo};
    // Keeps Run going while nothing is in flight: during the lookup, and after the peer's end of stream.
    asio::executor_work_guard<asio::io_context::executor_type> m_kWork{m_kIo.get_executor()};

    // Orders a stop against the processing of a packet text.
    std::mutex m_kMutex;
    std::atomic<bool> m_bStopped{false};

    // The connection's thread only.
    std::string m_strHost;
    int m_iPort = 0;
    std::vector<std::string> m_kAddresses;
    bool m_bReading = false;
    // The peer ended its stream: no read is pending any more.
    bool m_bPeerEnded = false;
    FrameDecoder m_kDecoder;
    std::vector<char> m_kReadBuffer;
    std::string m_strSending;
    size_t m_iSendPos = 0;

    // Bytes handed over and not yet sent. m_bWriting: a write is in flight or posted.
    std::mutex m_kOutboxLock;
    std::string m_strOutbox;
    bool m_bWriting = false;
    bool m_bWriteFailed = false;
    std::atomic<size_t> m_iBytesWaiting{0};
    std::atomic<uint64_t> m_iBytesWritten{0};

    // Main thread only (WriteStallSeconds).
    bool m_bStalling = false;
    uint64_t m_iStallWritten = 0;
    float m_fStallSince = 0.0f;
};

}  // namespace vornith
