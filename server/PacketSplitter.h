#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vornith::server {

// Cuts the client-to-server byte stream into packet texts. Packets carry no length: one starts at '{' and ends at
// the next '}'. Whitespace between packets is tolerated; anything else there, and a packet cut short by a new '{',
// is reported as malformed. A packet or a run of stray bytes longer than the bound is oversized, after which the
// stream cannot be trusted and the splitter stops.
class PacketSplitter {
public:
    enum class Piece { Packet, Malformed };
    using Sink = std::function<bool(Piece, std::string_view)>;

    explicit PacketSplitter(size_t iMaxPacketBytes);

    // Hands every finished piece to the sink, which returns false to stop (the connection is ending).
    // Returns false when the bound was exceeded or the sink stopped.
    bool Feed(std::string_view strBytes, const Sink& sink);

    bool Oversized() const { return m_bOversized; }

private:
    size_t m_iMaxPacketBytes;
    std::string m_strPacket;
    bool m_bInPacket = false;
    size_t m_iStrayBytes = 0;
    bool m_bStrayPending = false;
    bool m_bOversized = false;
};

}  // namespace vornith::server
