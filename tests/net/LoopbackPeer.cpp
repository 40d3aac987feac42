/*
 * Runs one end of a TCP connection on a loopback address, so a test can decide when a client is
 * accepted, read, sent bytes or cut off. One client socket is served at a time: accepting closes
 * the old connection, resets what was collected, and a reader thread then gathers texts until the
 * stream ends. The reader and the test share the collected texts under m_kMutex, and m_kChanged
 * wakes the waits.
 */
#include "LoopbackPeer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vornith::nettest {

namespace {
constexpr int SMALL_RECEIVE_BUFFER = 4096;
constexpr int READING_RECEIVE_BUFFER = 256 * 1024;
// Room each kept text starts with: the client's texts are short, so slots seldom grow.
constexpr size_t TEXT_ROOM = 64;
}  // namespace

LoopbackPeer::LoopbackPeer(std::string_view strAddress, uint16_t iPort)
    : m_kEndpoint(asio::ip::make_address(std::string(strAddress)), iPort) {
    Listen();
    // Port 0 lets the system pick a port; reading it back fixes the number, so ResumeListening
    // binds the same one again.
    m_kEndpoint = m_kAcceptor.local_endpoint();
    m_iPort = m_kEndpoint.port();
    m_kTexts.reserve(KEPT_TEXTS);
}

LoopbackPeer::~LoopbackPeer() { CloseClient(); }

void LoopbackPeer::Listen() {
    m_kAcceptor.open(m_kEndpoint.protocol());
    // Without this, binding the same port again in ResumeListening could fail while old
    // connections linger in TIME_WAIT.
    m_kAcceptor.set_option(asio::socket_base::reuse_address(true));
    m_kAcceptor.bind(m_kEndpoint);
    m_kAcceptor.listen();
    // AcceptSocket polls against a deadline, which a blocking accept would never let it check.
    m_kAcceptor.non_blocking(true);
}

bool LoopbackPeer::AcceptSocket(std::chrono::milliseconds kWait) {
    // This also joins the old reader, so nothing else uses m_kSocket or adds old texts once the
    // reset below is done.
    CloseClient();
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (true) {
        asio::error_code ec;
        m_kAcceptor.accept(m_kSocket, ec);
        if (!ec) break;
        // Only "nobody there yet" is worth retrying; a closed acceptor, as after StopListening,
        // fails at once instead of using up the wait.
        if (ec != asio::error::would_block && ec != asio::error::try_again) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_kSocket.non_blocking(false);
    // Small writes go out without being merged, which SendInPieces needs for its separate
    // segments.
    m_kSocket.set_option(asio::ip::tcp::no_delay(true));
    m_bSmallBuffer = false;
    std::lock_guard lock(m_kMutex);
    m_kTexts.clear();
    m_iTextCount = 0;
    m_strPartial.clear();
    m_bClientClosed = false;
    return true;
}

bool LoopbackPeer::Accept(std::chrono::milliseconds kWait) {
    if (!AcceptSocket(kWait)) return false;
    StartReading();
    return true;
}

// Call it once per accepted connection: assigning over a thread that is still joinable ends the
// program.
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
    // Unsigned, so a negative length can be sent too: -1 becomes FF FF FF FF, and 300 becomes 2C
    // 01 00 00.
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
    // Ten bytes with sizes 3 and 4 go out as 3, 4 and a final 3.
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
    // The shutdown wakes a reader blocked in read_some; joining before the close keeps the socket
    // valid until that thread has left it.
    m_kSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    if (m_kReader.joinable()) m_kReader.join();
    m_kSocket.close(ignored);
}

std::vector<std::string> LoopbackPeer::Received() const {
    std::lock_guard lock(m_kMutex);
    std::vector<std::string> texts;
    texts.reserve(m_kTexts.size());
    // After 4100 texts, slots 0 to 3 hold the newest four and 4100 % 4096 = 4 is the oldest.
    const size_t oldest = m_kTexts.size() < KEPT_TEXTS ? 0 : m_iTextCount % KEPT_TEXTS;
    for (size_t i = 0; i < m_kTexts.size(); ++i) texts.push_back(m_kTexts[(oldest + i) % m_kTexts.size()]);
    return texts;
}

size_t LoopbackPeer::ReceivedCount() const {
    std::lock_guard lock(m_kMutex);
    return m_iTextCount;
}

bool LoopbackPeer::WaitForTexts(size_t iCount, std::chrono::milliseconds kWait) const {
    std::unique_lock lock(m_kMutex);
    return m_kChanged.wait_for(lock, kWait, [&] { return m_iTextCount >= iCount; });
}

// The caller holds m_kMutex.
void LoopbackPeer::Keep(const std::string& strText) {
    if (m_kTexts.size() < KEPT_TEXTS) {
        m_kTexts.emplace_back().reserve(std::max(TEXT_ROOM, strText.size()));
        m_kTexts.back().assign(strText);
    } else {
        m_kTexts[m_iTextCount % KEPT_TEXTS].assign(strText);
    }
    ++m_iTextCount;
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
        // Locked only after the read returns, so the test can query texts while the reader waits
        // for bytes.
        std::lock_guard lock(m_kMutex);
        if (ec) {
            m_bClientClosed = true;
            m_kChanged.notify_all();
            return;
        }
        for (size_t i = 0; i < received; ++i) {
            // A packet may span reads: "{p17_" followed by "2}" is kept as one text, "{p17_2}".
            m_strPartial.push_back(buffer[i]);
            if (buffer[i] == '}') {
                Keep(m_strPartial);
                m_strPartial.clear();
            }
        }
        m_kChanged.notify_all();
    }
}

}  // namespace vornith::nettest
