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

// Receives what a connection has checked: packets of known codes whose field 0 is the connection's own id.
class ConnectionOwner {
public:
    virtual ~ConnectionOwner() = default;
    virtual void OnPacket(Connection& connection, const MsgPacket& packet) = 0;
    // Called once, when the connection has ended for any reason.
    virtual void OnClosed(Connection& connection) = 0;
};

// One client's connection on the network thread. Inbound: brace-delimited packet texts, cut, rate limited,
// parsed and checked here. Outbound: frames of a 4-byte little-endian length and one ASCII packet text.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(std::unique_ptr<ByteStream> pStream, int32_t iID, const ConnectionLimits& kLimits, ServerStats& stats,
               ConnectionOwner& owner, spdlog::logger& log);

    void Start();
    // Queues one frame. A client that leaves too much unread is ended here, so the owner's OnClosed may run, and the
    // owner's record of the connection be gone, before this returns.
    void Send(const MsgPacket& packet);
    // Sends a last packet, reads nothing more and ends the connection once it is written.
    void SendAndClose(const MsgPacket& packet);
    void Close();

    int32_t ID() const { return m_iID; }

    // Appends one frame: length, then the packet text with any byte above 127 written as '?'.
    static void AppendFrame(std::string& out, const MsgPacket& packet);

private:
    void Read();
    void OnRead(const asio::error_code& ec, size_t iBytes);
    bool OnPiece(PacketSplitter::Piece ePiece, std::string_view strText);
    void Write();
    void OnWrite(const asio::error_code& ec);
    void WatchIdle();

    std::unique_ptr<ByteStream> m_pStream;
    asio::steady_timer m_kIdleTimer;
    const int32_t m_iID;
    const ConnectionLimits& m_kLimits;
    ServerStats& m_kStats;
    ConnectionOwner& m_kOwner;
    spdlog::logger& m_kLog;
    PacketSplitter m_kSplitter;
    TokenBucket m_kBucket;
    std::array<char, 4096> m_aReadBuffer{};
    std::string m_strPending;
    std::string m_strInFlight;
    std::chrono::steady_clock::time_point m_tLastPacket;
    bool m_bWriting = false;
    // A write is due once the handler that is sending now has finished: what it sends goes out in one write.
    bool m_bFlushPosted = false;
    bool m_bDraining = false;
    bool m_bClosed = false;
};

}  // namespace vornith::server
