/*
 * Opens, binds and listens on a TCP endpoint, then keeps one accept pending at a time and passes
 * each new socket to the lobby. Start() begins the chain, and each completed accept starts the
 * next, directly or after a short wait on failure. The callbacks hold a plain this pointer, so the
 * listener must outlive them; Close() only stops the chain.
 */
#include "server/Listener.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "server/Lobby.h"

namespace vornith::server {

namespace {
constexpr auto kAcceptRetryDelay = std::chrono::milliseconds(100);
}  // namespace

Listener::Listener(asio::io_context& io, const std::string& strBindAddress, uint16_t iPort, Lobby& lobby,
                   spdlog::logger& log)
    : m_kAcceptor(io), m_kRetryTimer(io), m_kLobby(lobby), m_kLog(log) {
    asio::error_code ec;
    const asio::ip::address address = asio::ip::make_address(strBindAddress, ec);
    if (ec) throw std::runtime_error("bind address \"" + strBindAddress + "\" is not an IP address");
    const asio::ip::tcp::endpoint endpoint(address, iPort);
    const std::string where = strBindAddress + ":" + std::to_string(iPort);
    m_kAcceptor.open(endpoint.protocol(), ec);
    if (!ec) m_kAcceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) m_kAcceptor.bind(endpoint, ec);
    if (!ec) m_kAcceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
    // Read back because port 0 lets the system choose a free one.
    m_iPort = m_kAcceptor.local_endpoint().port();
}

void Listener::Start() { Accept(); }

void Listener::Close() {
    m_bClosed = true;
    asio::error_code ignored;
    m_kAcceptor.close(ignored);
    m_kRetryTimer.cancel();
}

void Listener::Accept() {
    m_kAcceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        // Closing cancels the pending accept, but its handler still runs; the flag keeps that from
        // being logged and retried.
        if (m_bClosed) return;
        if (!ec) {
            m_kLobby.Admit(std::move(socket));
            Accept();
            return;
        }
        m_kLog.warn("accepting a connection failed: {}", ec.message());
        m_kRetryTimer.expires_after(kAcceptRetryDelay);
        m_kRetryTimer.async_wait([this](const asio::error_code& waitEc) {
            if (!waitEc && !m_bClosed) Accept();
        });
    });
}

}  // namespace vornith::server
