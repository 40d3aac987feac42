/*
 * Carries packets from the reader thread to the main thread. ProcessText parses a text, updates
 * the ID or round-trip time, and queues the packet if its type has a listener; Dispatch later
 * takes the whole queue and runs the listeners. m_kLock guards the queue and listener
 * registration, while the ID and timing values are atomics. A packet whose type has no listener on
 * arrival is dropped, so register before traffic starts.
 */
#include "net/PacketReceiver.h"

#include <spdlog/spdlog.h>

namespace vornith {

namespace {
size_t IndexOf(MsgPacket::MsgTypes eType) { return static_cast<size_t>(eType); }
}  // namespace

bool PacketReceiver::AddListener(std::string_view strCode, Listener fnListener) {
    MsgPacket::MsgTypes type{};
    if (!fnListener || !MsgPacket::TryGetType(strCode, type)) {
        spdlog::error("AddListener: no message has the code \"{}\"", strCode);
        return false;
    }
    std::lock_guard lock(m_kLock);
    Listener& slot = m_kListeners[IndexOf(type)];
    if (slot) return false;
    slot = std::move(fnListener);
    return true;
}

const PacketReceiver::Listener* PacketReceiver::FindListener(MsgPacket::MsgTypes eType) const {
    const size_t index = IndexOf(eType);
    if (index >= MsgPacket::TYPE_COUNT) return nullptr;
    std::lock_guard lock(m_kLock);
    const Listener& slot = m_kListeners[index];
    return slot ? &slot : nullptr;
}

void PacketReceiver::ProcessText(std::string_view strText) {
    MsgPacket packet(strText);
    if (packet.invalidPacket) return;
    const int32_t clientId = packet.ClientID();
    if (clientId < 0) {
        spdlog::warn("invalid packet {}", strText);
        return;
    }
    if (packet.Type == MsgPacket::MsgTypes::START) {
        int32_t none = -1;
        // The exchange succeeds only while the ID is -1, so the first START sets it and later ones
        // leave it alone until ResetID.
        if (m_iID.compare_exchange_strong(none, clientId)) {
            spdlog::info("received my id {}", clientId);
        } else {
            spdlog::info("other id received {}", clientId);
        }
    } else if (packet.Type == MsgPacket::MsgTypes::PANG && clientId == m_iID.load()) {
        // Ticks are 100 ns, so the quotient is milliseconds; each new sample weighs one half.
        const int64_t sampleMs = (m_kClock.NowTicks() - m_kLastPingTimeTicks.load()) / 10000;
        // Starting from 0, two samples of 80 ms give 40, then 60.
        m_lRTT.store((m_lRTT.load() + sampleMs) / 2);
    }

    std::lock_guard lock(m_kLock);
    if (m_kListeners[IndexOf(packet.Type)]) m_kReceivedData.push_back(std::move(packet));
}

void PacketReceiver::Dispatch() {
    {
        std::lock_guard lock(m_kLock);
        if (m_kReceivedData.empty()) return;
        m_kDispatching.swap(m_kReceivedData);
    }
    for (const MsgPacket& packet : m_kDispatching) {
        // Read without the lock: the packet was queued only after its slot was seen filled, and a
        // filled slot never changes. Listeners may therefore call AddListener or QueuedCount.
        const Listener& listener = m_kListeners[IndexOf(packet.Type)];
        try {
            listener(packet);
        } catch (const std::exception& e) {
            spdlog::error("handler for {} failed: {}", MsgPacket::GetType(packet.Type), e.what());
        }
    }
    m_kDispatching.clear();
}

size_t PacketReceiver::QueuedCount() const {
    std::lock_guard lock(m_kLock);
    return m_kReceivedData.size();
}

}  // namespace vornith
