#include "net/ServerConnection.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include <spdlog/spdlog.h>

#include "net/GameClient.h"

namespace vornith {

namespace {
constexpr std::chrono::milliseconds READ_PAUSE{200};
constexpr size_t WRITE_ROOM = 16 * 1024;
}  // namespace

ServerConnection::ServerConnection(Callbacks kCallbacks)
    : m_kCallbacks(std::move(kCallbacks)), m_kReadBuffer(GameClient::BUFFER_RECEIVE_SIZE) {
    // The two buffers trade places on every write; room for many frames of packets keeps a socket that falls a
    // little behind from growing them a few bytes at a time.
    m_strOutbox.reserve(WRITE_ROOM);
    m_strSending.reserve(WRITE_ROOM);
}

// ---- connecting ----

void ServerConnection::Run(const std::string& strHost, int iPort, const HostLookup& fnLookup) {
    m_strHost = strHost;
    m_iPort = iPort;
    // The lookup thread holds the connection only while it hands over what it found.
    try {
        std::thread([pConnection = weak_from_this(), strHost, fnLookup] {
            std::string failure;
            std::vector<std::string> addresses = fnLookup(strHost, failure);
            if (const std::shared_ptr<ServerConnection> connection = pConnection.lock()) {
                connection->LookedUp(std::move(addresses), std::move(failure));
            }
        }).detach();
    } catch (const std::system_error& e) {
        LookedUp({}, e.what());
    }
    m_kIo.run();
    if (m_bReading) spdlog::info("Terminating READ thread");
}

// Lookup thread.
void ServerConnection::LookedUp(std::vector<std::string> kAddresses, std::string strFailure) {
    asio::post(m_kIo, [this, kAddresses = std::move(kAddresses), strFailure = std::move(strFailure)]() mutable {
        if (m_bStopped.load()) return;
        if (kAddresses.empty()) {
            spdlog::debug("connect to {}:{} failed: {}", m_strHost, m_iPort, strFailure);
            Close();
            return;
        }
        m_kAddresses = std::move(kAddresses);
        ConnectNext(0);
    });
}

void ServerConnection::ConnectNext(size_t iIndex) {
    // Text that is not an address is skipped.
    asio::ip::address address;
    for (; iIndex < m_kAddresses.size(); ++iIndex) {
        asio::error_code ec;
        address = asio::ip::make_address(m_kAddresses[iIndex], ec);
        if (!ec) break;
    }
    const asio::ip::tcp::endpoint endpoint(address, static_cast<asio::ip::port_type>(m_iPort));
    if (m_bStopped.load() || iIndex >= m_kAddresses.size() || !Open(endpoint)) {
        Close();
        return;
    }
    m_kSocket.async_connect(endpoint, [this, iIndex](const asio::error_code& kResult) {
        if (m_bStopped.load()) return;
        if (!kResult) {
            Connected();
            return;
        }
        spdlog::debug("connect to {}:{} failed: {}", m_strHost, m_iPort, kResult.message());
        asio::error_code ignored;
        m_kSocket.close(ignored);
        ConnectNext(iIndex + 1);
    });
}

bool ServerConnection::Open(const asio::ip::tcp::endpoint& kEndpoint) {
    asio::error_code ec;
    m_kSocket.open(kEndpoint.protocol(), ec);
    if (ec) return false;
    // Packets are tiny and latency matters more than throughput.
    m_kSocket.set_option(asio::ip::tcp::no_delay(true), ec);
    m_kSocket.set_option(asio::socket_base::receive_buffer_size(GameClient::BUFFER_RECEIVE_SIZE), ec);
    m_kSocket.set_option(asio::socket_base::send_buffer_size(GameClient::BUFFER_SEND_SIZE), ec);
    return true;
}

void ServerConnection::Connected() {
    if (!m_kCallbacks.OnConnected(*this)) {
        Close();
        return;
    }
    m_bReading = true;
    ReadNext();
}

// ---- reading ----

void ServerConnection::ReadNext() {
    while (!m_bStopped.load()) {
        std::string_view text;
        const FrameDecoder::Results result = m_kDecoder.Next(text);
        if (result == FrameDecoder::Results::NeedMore) {
            m_kSocket.async_read_some(
                asio::buffer(m_kReadBuffer),
                [this](const asio::error_code& kError, size_t iReceived) { OnRead(kError, iReceived); });
            return;
        }
        if (result == FrameDecoder::Results::BadLength) {
            ReadFailed("invalid frame length " + std::to_string(m_kDecoder.BadLengthValue()));
            return;
        }
        if (!text.empty() && !Process(text)) return;
        if (m_kCallbacks.ReadPause()) {
            // A stop cancels the wait.
            m_kPauseTimer.expires_after(READ_PAUSE);
            m_kPauseTimer.async_wait([this](const asio::error_code&) { ReadNext(); });
            return;
        }
    }
}

void ServerConnection::OnRead(const asio::error_code& kError, size_t iReceived) {
    // Our own stop, the peer's end of stream, or a broken socket.
    if (m_bStopped.load()) return;
    if (kError) {
        m_bSocketConnected.store(false);
        // End of stream is not a failure, and nothing more can arrive: the connection waits to be stopped, or for
        // a write to find the peer gone.
        if (kError == asio::error::eof && !m_kDecoder.HasPartialFrame()) {
            m_bPeerEnded = true;
            return;
        }
        ReadFailed(kError == asio::error::eof ? std::string("end of stream inside a frame") : kError.message());
        return;
    }
    m_kDecoder.Append(m_kReadBuffer.data(), iReceived);
    ReadNext();
}

bool ServerConnection::Process(std::string_view strText) {
    std::string failure;
    {
        // A stop waits for the packet being processed, and no packet is processed after it.
        std::lock_guard lock(m_kMutex);
        if (m_bStopped.load()) return false;
        try {
            m_kCallbacks.OnText(strText);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (failure.empty()) return true;
    ReadFailed(failure);
    return false;
}

void ServerConnection::ReadFailed(std::string_view strFailure) {
    m_kCallbacks.OnReadFailed(*this, strFailure);
    // Also when this connection was already replaced: its socket is broken either way.
    Stop();
}

// ---- writing ----

size_t ServerConnection::Write(std::string_view strBytes) {
    size_t waiting = 0;
    bool start = false;
    {
        std::lock_guard lock(m_kOutboxLock);
        if (m_bWriteFailed) return 0;
        m_strOutbox.append(strBytes);
        waiting = m_iBytesWaiting.fetch_add(strBytes.size()) + strBytes.size();
        start = !std::exchange(m_bWriting, true);
    }
    if (start)
        asio::post(m_kIo, asio::bind_allocator(HandlerAllocator<char>(m_kWritePostMemory), [this] { WriteNext(); }));
    return waiting;
}

void ServerConnection::WriteNext() {
    if (m_bStopped.load()) return;
    if (m_iSendPos == m_strSending.size()) {
        m_strSending.clear();
        m_iSendPos = 0;
        std::lock_guard lock(m_kOutboxLock);
        if (m_strOutbox.empty()) {
            m_bWriting = false;
            return;
        }
        m_strSending.swap(m_strOutbox);
    }
    m_kSocket.async_write_some(
        asio::buffer(m_strSending.data() + m_iSendPos, m_strSending.size() - m_iSendPos),
        [this](const asio::error_code& kError, size_t iWritten) { OnWritten(kError, iWritten); });
}

void ServerConnection::OnWritten(const asio::error_code& kError, size_t iWritten) {
    if (m_bStopped.load()) return;
    if (kError) {
        m_bSocketConnected.store(false);
        m_strSending.clear();
        m_iSendPos = 0;
        {
            std::lock_guard lock(m_kOutboxLock);
            m_bWriteFailed = true;
            m_bWriting = false;
            m_strOutbox.clear();
            m_iBytesWaiting.store(0);
        }
        // A pending read sees the same reset and reports it. After the peer's end of stream nothing reads, so the
        // write reports what a read would have found; otherwise a server that died waits out the missing PANGs.
        if (m_bPeerEnded) ReadFailed(kError.message());
        return;
    }
    m_iSendPos += iWritten;
    m_iBytesWritten.fetch_add(iWritten);
    m_iBytesWaiting.fetch_sub(iWritten);
    WriteNext();
}

float ServerConnection::WriteStallSeconds(float fNow) {
    const uint64_t written = m_iBytesWritten.load();
    const bool waiting = m_iBytesWaiting.load() > 0;
    if (!waiting || !m_bStalling || written != m_iStallWritten) {
        m_bStalling = waiting;
        m_iStallWritten = written;
        m_fStallSince = fNow;
        return 0.0f;
    }
    return fNow - m_fStallSince;
}

// ---- stopping ----

void ServerConnection::Stop() {
    {
        std::lock_guard lock(m_kMutex);
        if (m_bStopped.exchange(true)) return;
    }
    asio::post(m_kIo, [this] { Close(); });
}

// Every operation still in flight ends with an error and Run returns.
void ServerConnection::Close() {
    asio::error_code ignored;
    m_kSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_kSocket.close(ignored);
    m_kPauseTimer.cancel();
    m_kWork.reset();
}

}  // namespace vornith
