#pragma once

#include <cstddef>
#include <functional>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

namespace vornith::server {

// The bytes under one connection: a TCP socket in the server, memory where a test or a fuzzer plays the client.
// Completions run on the executor, never inside the call that starts the operation. At most one read and one
// write are pending at a time.
class ByteStream {
public:
    using Handler = std::function<void(const asio::error_code&, size_t)>;

    virtual ~ByteStream() = default;

    virtual asio::any_io_executor Executor() = 0;
    // Completes with at least one byte, or with an error (asio::error::eof when the client has closed).
    virtual void AsyncReadSome(asio::mutable_buffer buffer, Handler handler) = 0;
    // Completes once all of the buffer is written, or with an error.
    virtual void AsyncWrite(asio::const_buffer buffer, Handler handler) = 0;
    // Ends both directions; pending operations complete with an error.
    virtual void Close() = 0;
};

}  // namespace vornith::server
