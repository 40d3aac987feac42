#pragma once

#include <cstdint>
#include <string>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

namespace spdlog {
class logger;
}

namespace vornith::server {

class Lobby;

// The listening socket. Binds in the constructor (throws std::runtime_error when the address or port cannot be
// used) and hands every accepted socket to the lobby.
class Listener {
public:
    Listener(asio::io_context& io, const std::string& strBindAddress, uint16_t iPort, Lobby& lobby,
             spdlog::logger& log);

    uint16_t Port() const { return m_iPort; }
    void Start();
    void Close();

private:
    void Accept();

    asio::ip::tcp::acceptor m_kAcceptor;
    // Accepting again after a failure such as running out of file descriptors waits a little instead of spinning.
    asio::steady_timer m_kRetryTimer;
    Lobby& m_kLobby;
    spdlog::logger& m_kLog;
    uint16_t m_iPort = 0;
    bool m_bClosed = false;
};

}  // namespace vornith::server
