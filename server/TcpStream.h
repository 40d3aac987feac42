/*
 * Puts a TCP socket behind the ByteStream interface, so code using that interface need not know
 * the transport.
 */
#pragma once

#include "server/ByteStream.h"

namespace vornith::server {

// An accepted client socket.
class TcpStream final : public ByteStream {
public:
    explicit TcpStream(asio::ip::tcp::socket socket);

    asio::any_io_executor Executor() override { return m_kSocket.get_executor(); }
    void AsyncReadSome(asio::mutable_buffer buffer, Handler handler) override;
    void AsyncWrite(asio::const_buffer buffer, Handler handler) override;
    void Close() override;

private:
    // Owned here: destroying the stream closes the socket, even without Close().
    asio::ip::tcp::socket m_kSocket;
};

}  // namespace vornith::server
