/*
 * Forwards the stream operations to an Asio socket; setup and closing ignore socket errors.
 */
#include "server/TcpStream.h"

namespace vornith::server {

TcpStream::TcpStream(asio::ip::tcp::socket socket) : m_kSocket(std::move(socket)) {
    asio::error_code ignored;
    // Turns off Nagle's algorithm, so small packets are not held back.
    m_kSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void TcpStream::AsyncReadSome(asio::mutable_buffer buffer, Handler handler) {
    m_kSocket.async_read_some(buffer, std::move(handler));
}

void TcpStream::AsyncWrite(asio::const_buffer buffer, Handler handler) {
    // Completes after the whole buffer is written or on an error, unlike the read, which may
    // return fewer bytes.
    asio::async_write(m_kSocket, buffer, std::move(handler));
}

void TcpStream::Close() {
    asio::error_code ignored;
    m_kSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_kSocket.close(ignored);
}

}  // namespace vornith::server
