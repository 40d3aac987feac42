#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "net/MsgPacket.h"
#include "server/ByteStream.h"
#include "server/PacketSplitter.h"
#include "server/ServerOptions.h"
#include "server/ServerStats.h"
#include "server/TokenBucket.h"

namespace spdlog {
class logger;
}

namespace vornith::server {

class Connection;
class Outbox;

// Receives what a connection has checked: packets of known codes whose field 0 is the connection's own id.
class ConnectionOwner {
public:
    virtual ~ConnectionOwner() = default;
    virtual void OnPacket(Connection& connection, const MsgPacket& packet) = 0;
    // Called once, when the connection has ended for any reason.
    virtual void OnClosed(Connection& connection) = 0;
};

// One client's connection on the network thread. Inbound: brace-delimited packet texts, cut, rate limited,
// parsed and checked here. Outbound: frames of a 4-byte little-endian length and one ASCII packet text, written when
// the outbox says: the answers to the connection's own packets at the end of the read burst, the rest within the hold.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::unique_ptr<ByteStream> pStream, int32_t iID, const ConnectionLimits& kLimits, ServerStats& stats,
               ConnectionOwner& owner, Outbox& outbox, spdlog::logger& log);

    // Sends the greeting at once and starts reading.
    void Start(const MsgPacket& kGreeting);
    // Queues one frame. A client that leaves too much unsent is ended here, so the owner's OnClosed may run, and the
    // owner's record of the connection be gone, before this returns.
    void Send(const MsgPacket& packet);
    // The same for a frame AppendFrame has made.
    void SendFrame(std::string_view strFrame);
    // Sends a last packet, reads nothing more and ends the connection once it is written.
    void SendAndClose(const MsgPacket& packet);
    void Close();
    // The outbox's round for this connection has come: what waits is written, unless a write is still under way
    // (its completion writes it then).
    void OnDue(bool bSoon);

    int32_t ID() const { return m_iID; }

    // Appends one frame: length, then the packet text with any byte above 127 written as '?'.
    static void AppendFrame(std::string& out, const MsgPacket& packet);

private:
    void Read();
    void OnRead(const asio::error_code& ec, size_t iBytes);
    bool OnPiece(PacketSplitter::Piece ePiece, std::string_view strText);
    // After a frame was appended: the bound on unsent output, then the outbox.
    void QueueWrite();
    void Write();
    void OnWrite(const asio::error_code& ec);
    void WatchIdle();

    std::unique_ptr<ByteStream> m_pStream;
    asio::steady_timer m_kIdleTimer;
    const int32_t m_iID;
    const ConnectionLimits& m_kLimits;
    ServerStats& m_kStats;
    ConnectionOwner& m_kOwner;
    Outbox& m_kOutbox;
    spdlog::logger& m_kLog;
    PacketSplitter m_kSplitter;
    TokenBucket m_kBucket;
    std::array<char, 4096> m_aReadBuffer{};
    std::string m_strPending;
    std::string m_strInFlight;
    std::chrono::steady_clock::time_point m_tLastPacket;
    bool m_bWriting = false;
    // While the owner handles one of this connection's packets: what it sends then is an answer, due soon.
    bool m_bAnswering = false;
    // In the outbox's lists, so that a connection is listed once per round.
    bool m_bDueSoon = false;
    bool m_bDueHeld = false;
    bool m_bDraining = false;
    bool m_bClosed = false;
};

}  // namespace vornith::server
