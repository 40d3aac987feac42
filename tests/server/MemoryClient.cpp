/*
 * Links a server-side stream and a test-side client through shared buffers and flags. The stream
 * parks one read handler and, while the client is not reading, one write handler. Send, HangUp,
 * Close and ResumeReading each change the state first and then try to complete what is parked.
 * Handlers go through asio::post and so do not run inside the call that completes them; the test
 * has to run the io_context before they do.
 */
#include "MemoryClient.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vornith::server::test {

class MemoryClient::Stream final : public ByteStream {
public:
    explicit Stream(std::shared_ptr<MemoryClient> pClient) : m_pClient(std::move(pClient)) {}

    asio::any_io_executor Executor() override { return m_pClient->m_kExecutor; }

    void AsyncReadSome(asio::mutable_buffer buffer, Handler handler) override {
        m_pClient->m_kReadBuffer = buffer;
        m_pClient->m_fnPendingRead = std::move(handler);
        m_pClient->CompleteRead();
    }

    void AsyncWrite(asio::const_buffer buffer, Handler handler) override {
        MemoryClient& client = *m_pClient;
        // The stalled write keeps a view of the caller's bytes, not a copy, so they must stay
        // valid until the handler runs. After Close nothing stalls: the write goes on to
        // CompleteWrite and fails there.
        if (client.m_bNotReading && !client.m_bClosed) {
            client.m_kStalledWrite = buffer;
            client.m_fnStalledWrite = std::move(handler);
            return;
        }
        client.CompleteWrite(buffer, std::move(handler));
    }

    void Close() override {
        // Set before the two completions below, since both turn this flag into operation_aborted.
        m_pClient->m_bClosed = true;
        m_pClient->CompleteRead();
        if (m_pClient->m_fnStalledWrite)
            m_pClient->CompleteWrite(m_pClient->m_kStalledWrite, std::exchange(m_pClient->m_fnStalledWrite, nullptr));
    }

private:
    std::shared_ptr<MemoryClient> m_pClient;
};

std::pair<std::unique_ptr<ByteStream>, std::shared_ptr<MemoryClient>> MemoryClient::Open(
    asio::any_io_executor executor) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<MemoryClient> client(new MemoryClient(std::move(executor)));
    return {std::make_unique<Stream>(client), client};
}

void MemoryClient::Send(std::string_view strBytes) {
    m_strInbox.append(strBytes);
    CompleteRead();
}

void MemoryClient::CompleteWrite(asio::const_buffer buffer, ByteStream::Handler handler) {
    asio::error_code ec;
    if (m_bClosed) {
        ec = asio::error::operation_aborted;
    } else {
        m_strWritten.append(static_cast<const char*>(buffer.data()), buffer.size());
        ++m_iWrites;
    }
    const size_t written = ec ? 0 : buffer.size();
    asio::post(m_kExecutor, [fn = std::move(handler), ec, written] { fn(ec, written); });
}

void MemoryClient::StopReading() { m_bNotReading = true; }

void MemoryClient::ResumeReading() {
    m_bNotReading = false;
    if (m_fnStalledWrite) CompleteWrite(m_kStalledWrite, std::exchange(m_fnStalledWrite, nullptr));
}

void MemoryClient::HangUp() {
    m_bHungUp = true;
    CompleteRead();
}

// The order of the branches is the rule: a close beats unread bytes, and unread bytes beat the
// hang-up, so the server reads everything sent before it sees eof. With none of these the read
// stays parked.
void MemoryClient::CompleteRead() {
    if (!m_fnPendingRead) return;
    asio::error_code ec;
    size_t count = 0;
    if (m_bClosed) {
        ec = asio::error::operation_aborted;
    } else if (!m_strInbox.empty()) {
        count = std::min(m_strInbox.size(), m_kReadBuffer.size());
        std::memcpy(m_kReadBuffer.data(), m_strInbox.data(), count);
        m_strInbox.erase(0, count);
    } else if (m_bHungUp) {
        ec = asio::error::eof;
    } else {
        return;
    }
    // Emptying the parked handler here lets it start the next read when it runs.
    asio::post(m_kExecutor, [fn = std::exchange(m_fnPendingRead, nullptr), ec, count] { fn(ec, count); });
}

std::vector<std::string> MemoryClient::TakeFrames() {
    std::vector<std::string> frames;
    size_t at = 0;
    while (m_strWritten.size() - at >= 4) {
        uint32_t length = 0;
        // The length is little-endian, so the loop starts at the highest byte: 5 0 0 0 gives 5,
        // and 0 1 0 0 gives 256.
        for (int b = 3; b >= 0; --b)
            length = (length << 8) | static_cast<uint8_t>(m_strWritten[at + static_cast<size_t>(b)]);
        // The loop condition leaves at least 4 bytes, so this subtraction cannot wrap.
        if (m_strWritten.size() - at - 4 < length) break;
        frames.emplace_back(m_strWritten, at + 4, length);
        at += 4 + length;
    }
    m_strWritten.erase(0, at);
    return frames;
}

}  // namespace vornith::server::test
