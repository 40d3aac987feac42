#pragma once

#include <chrono>
#include <memory>
#include <vector>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

namespace vornith::server {

class Connection;

// When the connections' waiting output is written. Every write is a system call, and on a busy server the kernel's
// send path costs more than the game, so output waits to leave in fewer, larger writes: a connection's answers to
// what it sent itself leave once the current burst of handlers is done; what other players cause (relayed moves,
// the tick's statuses) waits for the next round, at most the hold. A connection's bytes keep their order either way.
// A round writes a few connections at a time and lets other handlers run between, so that a round after a tick,
// which reaches nearly every connection, does not hold up the answers. Runs on the network thread only.
class Outbox {
public:
    Outbox(asio::any_io_executor kExecutor, std::chrono::microseconds kHold);
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // The connection's output leaves once the handlers already queued have run.
    void Soon(std::shared_ptr<Connection> pConnection);
    // The connection's output leaves within the hold.
    void Hold(std::shared_ptr<Connection> pConnection);

private:
    void FlushSoon();
    // Writes the next few connections of the round and leaves the rest for a later handler.
    void FlushHeld();

    asio::any_io_executor m_kExecutor;
    asio::steady_timer m_kTimer;
    const std::chrono::microseconds m_kHold;
    std::vector<std::shared_ptr<Connection>> m_kSoon;
    std::vector<std::shared_ptr<Connection>> m_kHeld;
    // The lists being written out, kept to reuse their memory, and how far the held round has come.
    std::vector<std::shared_ptr<Connection>> m_kFlushingSoon;
    std::vector<std::shared_ptr<Connection>> m_kRound;
    size_t m_iRoundAt = 0;
    bool m_bSoonPosted = false;
    bool m_bTimerArmed = false;
};

}  // namespace vornith::server
