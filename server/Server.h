#pragma once

#include <cstdint>
#include <memory>

#include "server/ServerOptions.h"
#include "server/ServerStats.h"

namespace vornith::server {

// The local game server as an object: the stand-alone program runs one, and the client can embed one.
// Start() and Stop() are called from one controlling thread (any thread but the server's own); networking and all
// game logic run on the server's single network thread.
class Server {
public:
    explicit Server(ServerOptions options);
    // Stops the server if it still runs.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Reads the content, opens the database in the data folder, binds the port and starts serving on the network
    // thread. Throws std::runtime_error (bad content, unusable data folder, port taken, already running) and then
    // leaves the server stopped.
    void Start();
    // Ends every connection, stores pending counts, joins the network thread and closes the database.
    // Does nothing when not running.
    void Stop();

    bool IsRunning() const { return m_pImpl != nullptr; }
    // The bound port (the ephemeral one when started with port 0); 0 while stopped.
    uint16_t Port() const;
    const ServerOptions& Options() const { return m_kOptions; }
    // Counters since construction, readable from any thread.
    StatsSnapshot Stats() const;
    // The match ticks' durations since the last reset, and the matches running; readable from any thread.
    TickTimes& Ticks() { return m_kStats.Ticks; }

private:
    struct Impl;
    ServerOptions m_kOptions;
    ServerStats m_kStats;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace vornith::server
