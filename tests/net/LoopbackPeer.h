#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vornith::nettest {

// A scripted server on a loopback address (127.0.0.1 unless told), on an ephemeral port unless told. It writes frames
// byte for byte as the real server does (4-byte little-endian length + ASCII text) and collects the client's
// brace-delimited texts.
class LoopbackPeer {
public:
    static constexpr std::chrono::seconds TIMEOUT{10};
    // The most recent texts kept per connection: a long session keeps its memory, every test sees all of its own.
    static constexpr size_t KEPT_TEXTS = 4096;

    explicit LoopbackPeer(std::string_view strAddress = "127.0.0.1", uint16_t iPort = 0);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int Port() const { return m_iPort; }

    // Accepts the next connection (closing the current one); false after the timeout.
    bool Accept(std::chrono::milliseconds kWait = TIMEOUT);
    // The same, but the peer does not read what the client writes until StartReading, and has a small
    // receive buffer, so that the client's bytes soon have nowhere to go.
    bool AcceptWithoutReading(std::chrono::milliseconds kWait = TIMEOUT);
    void StartReading();
    // No more connections are accepted; new attempts are refused.
    void StopListening();
    // Listens again on the same address and port.
    void ResumeListening();

    static std::string Frame(std::string_view strText);
    static std::string FrameWithLength(int32_t iLength, std::string_view strBody);

    void SendFrame(std::string_view strText) { SendRaw(Frame(strText)); }
    void SendRaw(std::string_view strBytes);
    // Writes the bytes as separate segments of the given sizes (the rest last), pausing between them.
    void SendInPieces(std::string_view strBytes, const std::vector<size_t>& kSizes, std::chrono::milliseconds kPause);

    // Closes our side of the current connection; the client reads end of stream.
    void CloseClient();

    // Texts the client has written on the current connection, in order: the last KEPT_TEXTS of them.
    std::vector<std::string> Received() const;
    // How many texts have arrived on the current connection, kept or not.
    size_t ReceivedCount() const;
    // Waits until at least iCount texts have arrived on the current connection.
    bool WaitForTexts(size_t iCount, std::chrono::milliseconds kWait = TIMEOUT) const;
    // Waits until the client has closed or shut down its side.
    bool WaitForClientClosed(std::chrono::milliseconds kWait = TIMEOUT) const;

private:
    void Listen();
    bool AcceptSocket(std::chrono::milliseconds kWait);
    void ReadClient();

    asio::io_context m_kIo;
    asio::ip::tcp::acceptor m_kAcceptor{m_kIo};
    asio::ip::tcp::socket m_kSocket{m_kIo};
    asio::ip::tcp::endpoint m_kEndpoint;
    std::thread m_kReader;
    int m_iPort = 0;
    bool m_bSmallBuffer = false;

    mutable std::mutex m_kMutex;
    mutable std::condition_variable m_kChanged;
    void Keep(const std::string& strText);

    // A ring once full: m_iTextCount % KEPT_TEXTS is the oldest. Slots are overwritten in place, so that once the
    // ring has gone round the reader no longer allocates.
    std::vector<std::string> m_kTexts;
    size_t m_iTextCount = 0;
    std::string m_strPartial;
    bool m_bClientClosed = false;
};

}  // namespace vornith::nettest
