#include "LoopbackPeer.h"

#include <stdexcept>
#include <utility>

namespace vornith::nettest {

namespace {
constexpr int SMALL_RECEIVE_BUFFER = 4096;
constexpr int READING_RECEIVE_BUFFER = 256 * 1024;
}  // namespace

LoopbackPeer::LoopbackPeer(std::string_view strAddress, uint16_t iPort)
    : m_kEndpoint(asio::ip::make_address(std::string(strAddress)), iPort) {
    Listen();
    m_kEndpoint = m_kAcceptor.local_endpoint();
    m_iPort = m_kEndpoint.port();
}

LoopbackPeer::~LoopbackPeer() { CloseClient(); }

void LoopbackPeer::Listen() {
    m_kAcceptor.open(m_kEndpoint.protocol());
    m_kAcceptor.set_option(asio::socket_base::reuse_address(true));
    m_kAcceptor.bind(m_kEndpoint);
    m_kAcceptor.listen();
    m_kAcceptor.non_blocking(true);
}

bool LoopbackPeer::AcceptSocket(std::chrono::milliseconds kWait) {
    CloseClient();
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (true) {
        asio::error_code ec;
        m_kAcceptor.accept(m_kSocket, ec);
        if (!ec) break;
        if (ec != asio::error::would_block && ec != asio::error::try_again) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_kSocket.non_blocking(false);
    m_kSocket.set_option(asio::ip::tcp::no_delay(true));
    m_bSmallBuffer = false;
    std::lock_guard lock(m_kMutex);
    m_kTexts.clear();
    m_kPartial.clear();
    m_bClientClosed = false;
    return true;
}

bool LoopbackPeer::Accept(std::chrono::milliseconds kWait) {
    if (!AcceptSocket(kWait)) return false;
    StartReading();
    return true;
}

void LoopbackPeer::StartReading() {
    // A receive buffer this small would let the bytes through only a few kilobytes per delayed ACK.
    if (std::exchange(m_bSmallBuffer, false)) {
        m_kSocket.set_option(asio::socket_base::receive_buffer_size(READING_RECEIVE_BUFFER));
    }
    m_kReader = std::thread(&LoopbackPeer::ReadClient, this);
}

bool LoopbackPeer::AcceptWithoutReading(std::chrono::milliseconds kWait) {
    if (!AcceptSocket(kWait)) return false;
    m_kSocket.set_option(asio::socket_base::receive_buffer_size(SMALL_RECEIVE_BUFFER));
    m_bSmallBuffer = true;
    return true;
}

void LoopbackPeer::StopListening() {
    asio::error_code ignored;
    m_kAcceptor.close(ignored);
}

void LoopbackPeer::ResumeListening() {
    StopListening();
    Listen();
}

std::string LoopbackPeer::Frame(std::string_view strText) {
    return FrameWithLength(static_cast<int32_t>(strText.size()), strText);
}

std::string LoopbackPeer::FrameWithLength(int32_t iLength, std::string_view strBody) {
    const auto value = static_cast<uint32_t>(iLength);
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
    out.append(strBody);
    return out;
}

void LoopbackPeer::SendRaw(std::string_view strBytes) {
    asio::write(m_kSocket, asio::buffer(strBytes.data(), strBytes.size()));
}

void LoopbackPeer::SendInPieces(std::string_view strBytes, const std::vector<size_t>& kSizes,
                                std::chrono::milliseconds kPause) {
    size_t at = 0;
    for (size_t size : kSizes) {
        if (at >= strBytes.size()) break;
        SendRaw(strBytes.substr(at, size));
        at += size;
        std::this_thread::sleep_for(kPause);
    }
    if (at < strBytes.size()) SendRaw(strBytes.substr(at));
}

void LoopbackPeer::CloseClient() {
    if (!m_kSocket.is_open()) return;
    asio::error_code ignored;
    m_kSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    if (m_kReader.joinable()) m_kReader.join();
    m_kSocket.close(ignored);
}

std::vector<std::string> LoopbackPeer::Received() const {
    std::lock_guard lock(m_kMutex);
    return m_kTexts;
}

bool LoopbackPeer::WaitForTexts(size_t iCount, std::chrono::milliseconds kWait) const {
    std::unique_lock lock(m_kMutex);
    return m_kChanged.wait_for(lock, kWait, [&] { return m_kTexts.size() >= iCount; });
}

bool LoopbackPeer::WaitForClientClosed(std::chrono::milliseconds kWait) const {
    std::unique_lock lock(m_kMutex);
    return m_kChanged.wait_for(lock, kWait, [&] { return m_bClientClosed; });
}

// The client sends bare texts with no length: one packet runs from '{' to the next '}'.
void LoopbackPeer::ReadClient() {
    char buffer[4096];
    while (true) {
        asio::error_code ec;
        const size_t received = m_kSocket.read_some(asio::buffer(buffer), ec);
        std::lock_guard lock(m_kMutex);
        if (ec) {
            m_bClientClosed = true;
            m_kChanged.notify_all();
            return;
        }
        for (size_t i = 0; i < received; ++i) {
            m_kPartial.push_back(buffer[i]);
            if (buffer[i] == '}') {
                m_kTexts.push_back(std::move(m_kPartial));
                m_kPartial.clear();
            }
        }
        m_kChanged.notify_all();
    }
}

}  // namespace vornith::nettest
