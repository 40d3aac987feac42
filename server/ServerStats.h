#pragma once

#include <atomic>
#include <cstdint>

#include "server/TickTimes.h"

namespace vornith::server {

// Counters written by the network thread and readable from any thread.
struct ServerStats {
    std::atomic<uint64_t> ConnectionsAccepted{0};
    std::atomic<uint64_t> ConnectionsRefused{0};
    std::atomic<uint64_t> ConnectionsOversized{0};
    std::atomic<uint64_t> ConnectionsFlooding{0};
    std::atomic<uint64_t> ConnectionsIdle{0};
    std::atomic<uint64_t> ConnectionsSlowReader{0};
    std::atomic<uint64_t> PacketsReceived{0};
    std::atomic<uint64_t> PacketsMalformed{0};
    std::atomic<uint64_t> PacketsWrongSender{0};
    std::atomic<uint64_t> PacketsBeforeLogin{0};
    std::atomic<uint64_t> PacketsRejected{0};
    std::atomic<uint64_t> PacketsIgnored{0};
    std::atomic<uint64_t> LoginsAccepted{0};
    std::atomic<uint64_t> LoginsVersionRejected{0};
    std::atomic<uint64_t> LoginsBanned{0};
    std::atomic<uint64_t> StorageFailures{0};
    std::atomic<int64_t> SessionsOnline{0};
    // The match ticks' durations and the matches running.
    TickTimes Ticks;
};

// A copy of the counters at one moment.
struct StatsSnapshot {
    uint64_t ConnectionsAccepted, ConnectionsRefused, ConnectionsOversized, ConnectionsFlooding, ConnectionsIdle,
        ConnectionsSlowReader, PacketsReceived, PacketsMalformed, PacketsWrongSender, PacketsBeforeLogin,
        PacketsRejected, PacketsIgnored, LoginsAccepted, LoginsVersionRejected, LoginsBanned, StorageFailures;
    int64_t SessionsOnline;
};

StatsSnapshot Snapshot(const ServerStats& stats);

}  // namespace vornith::server
