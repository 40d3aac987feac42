/*
 * Carries one client's packets both ways over a byte stream. Bytes read go through the splitter to
 * OnPiece, which limits their rate, checks them and passes good packets to the owner. Outgoing
 * frames collect in m_strPending until the outbox calls OnDue, and Write moves them to
 * m_strInFlight, one write at a time. Sending or handling a packet can end in Close, so callers
 * look at m_bClosed afterwards. Pending operations hold a shared pointer, so the connection must
 * be owned by one before Start.
 */
#include "server/Connection.h"

#include <spdlog/spdlog.h>

#include "net/WireText.h"
#include "server/Outbox.h"
#include "server/TextRules.h"

namespace vornith::server {

// The timer takes its executor from the member because pStream has been moved from by then; this
// needs m_pStream to be declared before the timer. The objects held by reference must outlive the
// connection.
Connection::Connection(std::unique_ptr<ByteStream> pStream, int32_t iID, const ConnectionLimits& kLimits,
                       ServerStats& stats, ConnectionOwner& owner, Outbox& outbox, spdlog::logger& log)
    : m_pStream(std::move(pStream)),
      m_kIdleTimer(m_pStream->Executor()),
      m_iID(iID),
      m_kLimits(kLimits),
      m_kStats(stats),
      m_kOwner(owner),
      m_kOutbox(outbox),
      m_kLog(log),
      m_kSplitter(kLimits.MaxPacketBytes),
      m_kBucket(kLimits.PacketsPerSecond, kLimits.PacketBurst, std::chrono::steady_clock::now()),
      m_tLastPacket(std::chrono::steady_clock::now()) {}

void Connection::Start(const MsgPacket& kGreeting) {
    m_bAnswering = true;
    Send(kGreeting);
    m_bAnswering = false;
    if (m_bClosed) return;
    Read();
    WatchIdle();
}

void Connection::AppendFrame(std::string& out, const MsgPacket& packet) {
    // The output may already hold earlier frames, so the place of this length is remembered and
    // filled in once the size is known: 300 bytes give 2C 01 00 00.
    const size_t lengthAt = out.size();
    out.append(4, '\0');
    packet.AppendTo(out);
    for (size_t i = lengthAt + 4; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) > 127) out[i] = '?';
    }
    const auto length = static_cast<uint32_t>(out.size() - lengthAt - 4);
    for (int b = 0; b < 4; ++b) out[lengthAt + static_cast<size_t>(b)] = static_cast<char>((length >> (8 * b)) & 0xFF);
}

void Connection::Send(const MsgPacket& packet) {
    if (m_bClosed || m_bDraining) return;
    AppendFrame(m_strPending, packet);
    QueueWrite();
}

void Connection::SendFrame(std::string_view strFrame) {
    if (m_bClosed || m_bDraining) return;
    m_strPending.append(strFrame);
    QueueWrite();
}

void Connection::QueueWrite() {
    // What is in flight counts too: a client that stops reading stalls the write, and nothing it is owed may grow
    // past the bound.
    if (m_strPending.size() + m_strInFlight.size() > m_kLimits.MaxPendingWriteBytes) {
        ++m_kStats.ConnectionsSlowReader;
        m_kLog.info("connection {} ended: it does not read its answers", m_iID);
        Close();
        return;
    }
    // A connection may stand in both lists at once; the round that comes second writes only what
    // was added since.
    if (m_bAnswering) {
        if (m_bDueSoon) return;
        m_bDueSoon = true;
        m_kOutbox.Soon(shared_from_this());
    } else {
        if (m_bDueHeld) return;
        m_bDueHeld = true;
        m_kOutbox.Hold(shared_from_this());
    }
}

void Connection::OnDue(bool bSoon) {
    (bSoon ? m_bDueSoon : m_bDueHeld) = false;
    if (!m_bClosed && !m_bWriting && !m_strPending.empty()) Write();
}

void Connection::SendAndClose(const MsgPacket& packet) {
    Send(packet);
    if (m_bClosed) return;
    // Set only after Send, which drops packets while draining. If a write is under way, OnWrite
    // sends the rest and then closes.
    m_bDraining = true;
    // A last word goes at once; the close follows its write.
    if (m_bWriting) return;
    if (m_strPending.empty()) {
        Close();
    } else {
        Write();
    }
}

void Connection::Close() {
    if (m_bClosed) return;
    // Set before the calls below, so a Close from inside OnClosed returns at once and the owner is
    // told a single time.
    m_bClosed = true;
    m_pStream->Close();
    m_kIdleTimer.cancel();
    m_kOwner.OnClosed(*this);
}

void Connection::Read() {
    m_pStream->AsyncReadSome(
        asio::buffer(m_aReadBuffer),
        [self = shared_from_this()](const asio::error_code& ec, size_t iBytes) { self->OnRead(ec, iBytes); });
}

void Connection::OnRead(const asio::error_code& ec, size_t iBytes) {
    if (m_bClosed) return;
    if (ec) {
        Close();
        return;
    }
    const bool fed = m_kSplitter.Feed(
        std::string_view(m_aReadBuffer.data(), iBytes),
        [this](PacketSplitter::Piece ePiece, std::string_view strText) { return OnPiece(ePiece, strText); });
    if (m_kSplitter.Oversized() && !m_bClosed) {
        ++m_kStats.ConnectionsOversized;
        m_kLog.info("connection {} ended: packet longer than {} bytes", m_iID, m_kLimits.MaxPacketBytes);
        Close();
        return;
    }
    if (fed && !m_bClosed && !m_bDraining) Read();
}

bool Connection::OnPiece(PacketSplitter::Piece ePiece, std::string_view strText) {
    if (m_bClosed || m_bDraining) return false;
    ++m_kStats.PacketsReceived;
    const auto now = std::chrono::steady_clock::now();
    // The token is taken before the content is checked, so malformed pieces count against the rate
    // as well.
    if (!m_kBucket.Take(now)) {
        ++m_kStats.ConnectionsFlooding;
        m_kLog.info("connection {} ended: more than {} packets a second", m_iID, m_kLimits.PacketsPerSecond);
        Close();
        return false;
    }
    if (ePiece == PacketSplitter::Piece::Malformed || !text::IsValidUtf8(strText)) {
        ++m_kStats.PacketsMalformed;
        return true;
    }
    const MsgPacket packet(strText);
    if (packet.invalidPacket) {
        ++m_kStats.PacketsMalformed;
        return true;
    }
    int32_t sender = -1;
    if (!wire::ParseInt(packet.GetField(0), sender) || sender != m_iID) {
        ++m_kStats.PacketsWrongSender;
        return true;
    }
    // Only packets that passed the checks move this on, so malformed ones do not keep an idle
    // connection open.
    m_tLastPacket = now;
    m_bAnswering = true;
    m_kOwner.OnPacket(*this, packet);
    m_bAnswering = false;
    return !m_bClosed && !m_bDraining;
}

void Connection::Write() {
    // The bytes being written must stay unchanged until OnWrite, so new frames go to m_strPending
    // meanwhile. Callers make sure that no write is under way.
    m_strInFlight.swap(m_strPending);
    m_strPending.clear();
    m_bWriting = true;
    m_pStream->AsyncWrite(asio::buffer(m_strInFlight),
                          [self = shared_from_this()](const asio::error_code& ec, size_t) { self->OnWrite(ec); });
}

void Connection::OnWrite(const asio::error_code& ec) {
    m_bWriting = false;
    if (m_bClosed) return;
    if (ec) {
        Close();
        return;
    }
    m_strInFlight.clear();
    if (!m_strPending.empty()) {
        Write();
    } else if (m_bDraining) {
        Close();
    }
}

// Packets do not touch the timer; when it fires it is set again from the latest one. With a
// timeout of 30 s and a last packet at 20 s it wakes at 30 and then waits until 50. It also ends a
// draining connection whose last write does not finish.
void Connection::WatchIdle() {
    m_kIdleTimer.expires_at(m_tLastPacket + m_kLimits.IdleTimeout);
    m_kIdleTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->m_bClosed) return;
        if (std::chrono::steady_clock::now() >= self->m_tLastPacket + self->m_kLimits.IdleTimeout) {
            ++self->m_kStats.ConnectionsIdle;
            self->m_kLog.info("connection {} ended: silent for {} s", self->m_iID,
                              std::chrono::duration_cast<std::chrono::seconds>(self->m_kLimits.IdleTimeout).count());
            self->Close();
            return;
        }
        self->WatchIdle();
    });
}

}  // namespace vornith::server
