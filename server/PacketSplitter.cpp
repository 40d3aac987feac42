/*
 * Runs each byte through two states, inside a packet or between packets. The state lives in
 * members, so a packet may arrive over several Feed calls.
 */
#include "server/PacketSplitter.h"

namespace vornith::server {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
}  // namespace

PacketSplitter::PacketSplitter(size_t iMaxPacketBytes) : m_iMaxPacketBytes(iMaxPacketBytes) {
    m_strPacket.reserve(iMaxPacketBytes);
}

bool PacketSplitter::Feed(std::string_view strBytes, const Sink& sink) {
    if (m_bOversized) return false;
    for (char c : strBytes) {
        if (!m_bInPacket) {
            if (c == '{') {
                // A run of stray bytes is reported once, without its text, when the next packet
                // opens.
                if (m_bStrayPending && !sink(Piece::Malformed, {})) return false;
                m_bStrayPending = false;
                m_iStrayBytes = 0;
                m_bInPacket = true;
                m_strPacket.assign(1, c);
                continue;
            }
            if (++m_iStrayBytes > m_iMaxPacketBytes) {
                m_bOversized = true;
                return false;
            }
            if (!IsSpace(c)) m_bStrayPending = true;
            continue;
        }
        if (c == '{') {
            // The sink's view points into m_strPacket, which the next line overwrites.
            if (!sink(Piece::Malformed, m_strPacket)) return false;
            m_strPacket.assign(1, c);
            continue;
        }
        m_strPacket.push_back(c);
        if (c == '}') {
            m_bInPacket = false;
            if (!sink(Piece::Packet, m_strPacket)) return false;
            continue;
        }
        // The closing brace is tested first: with a bound of 8, a packet of exactly 8 bytes still
        // passes.
        if (m_strPacket.size() >= m_iMaxPacketBytes) {
            m_bOversized = true;
            return false;
        }
    }
    return true;
}

}  // namespace vornith::server
