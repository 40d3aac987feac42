#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "net/MsgPacket.h"
#include "net/NetClock.h"

namespace vornith {

// What the reader thread does with each received packet text, and the hand-over to the main thread:
// it keeps the connection identifier and the round-trip time, and queues packets that have a listener.
class PacketReceiver {
public:
    using Listener = std::function<void(const MsgPacket&)>;

    explicit PacketReceiver(const NetClock& kClock) : m_kClock(kClock) {}
    PacketReceiver(const PacketReceiver&) = delete;
    PacketReceiver& operator=(const PacketReceiver&) = delete;

    // Any thread. The first registration for a code wins; false when ignored (taken, unknown code, empty).
    bool AddListener(std::string_view strCode, Listener fnListener);
    // Null when nothing is registered. A registered listener never changes, so the pointer stays valid.
    const Listener* FindListener(MsgPacket::MsgTypes eType) const;

    // Reader thread: one whole packet text as it arrived.
    void ProcessText(std::string_view strText);
    // Main thread: every packet queued so far goes to its listener, oldest first.
    void Dispatch();
    size_t QueuedCount() const;

    int32_t ID() const { return m_iID.load(); }
    int64_t RTT() const { return m_lRTT.load(); }
    void ResetID() { m_iID.store(-1); }
    void ResetRTT() { m_lRTT.store(0); }
    // Remembers when a PING left, for the next PANG.
    void MarkPingSent(int64_t kTicks) { m_kLastPingTimeTicks.store(kTicks); }

private:
    const NetClock& m_kClock;
    std::atomic<int32_t> m_iID{-1};
    std::atomic<int64_t> m_lRTT{0};
    std::atomic<int64_t> m_kLastPingTimeTicks{0};

    mutable std::mutex m_kLock;
    std::array<Listener, MsgPacket::TYPE_COUNT> m_kListeners;
    std::vector<MsgPacket> m_kReceivedData;
    // Main thread only: the batch being dispatched, kept to reuse its storage.
    std::vector<MsgPacket> m_kDispatching;
};

}  // namespace vornith
