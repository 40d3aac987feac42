#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/ByteStream.h"

namespace vornith::server::test {

// A client in memory at the far end of a ByteStream: what it sends is what the server reads, and what the server
// writes collects here. Completions are posted like a socket's, so they run when the test polls the io_context.
// The server's side must end (Close, or a read that sees the hang-up) for the two to be freed.
class MemoryClient {
public:
    // The stream to hand to the server, and the client end, which outlives it.
    static std::pair<std::unique_ptr<ByteStream>, std::shared_ptr<MemoryClient>> Open(asio::any_io_executor executor);

    // Reaches the server as one read when it fits the server's read buffer, otherwise as several.
    void Send(std::string_view strBytes);
    // The server's next read ends with end of stream once everything sent before has been read.
    void HangUp();
    // The texts of the whole frames the server has written since the last call; a partial frame stays.
    std::vector<std::string> TakeFrames();
    bool ServerClosed() const { return m_bClosed; }
    // How many writes the server has made to this stream.
    size_t Writes() const { return m_iWrites; }
    // A client that stops reading: the server's writes stay under way until it reads again.
    void StopReading();
    void ResumeReading();

private:
    class Stream;

    explicit MemoryClient(asio::any_io_executor executor) : m_kExecutor(std::move(executor)) {}
    void CompleteRead();
    void CompleteWrite(asio::const_buffer buffer, ByteStream::Handler handler);

    asio::any_io_executor m_kExecutor;
    std::string m_strInbox;
    bool m_bHungUp = false;
    bool m_bClosed = false;
    asio::mutable_buffer m_kReadBuffer;
    ByteStream::Handler m_fnPendingRead;
    std::string m_strWritten;
    size_t m_iWrites = 0;
    bool m_bNotReading = false;
    asio::const_buffer m_kStalledWrite;
    ByteStream::Handler m_fnStalledWrite;
};

}  // namespace vornith::server::test
