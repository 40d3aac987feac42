/*
 * Gives the server tests their folders, options, a started server and a raw socket client. The
 * client collects received bytes in one buffer: ReadFrame takes a length and a body from it
 * through ReadBytes, and ReadUntil and ReadStart build on ReadFrame. Login needs the connection id
 * from START, so it reads that frame first when the caller has not. Waits run against a
 * steady-clock deadline, so a call made of several reads shares one time limit.
 */
#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace vornith::server::test {

namespace {

// Stops at 0 because poll takes a negative timeout as "wait forever".
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::filesystem::path FixtureContentDir() { return std::filesystem::path(VORNITH_SERVER_FIXTURES) / "content"; }

std::filesystem::path RepositoryContentDir() { return VORNITH_REPO_CONTENT; }

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
    // holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornith-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_kPath = pattern;
}

const Content& ShippedContent() {
    // Loaded on the first call. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const Content content = Content::Load(RepositoryContentDir());
    return content;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_kPath, ec);
}

RawClient::RawClient(uint16_t iPort) {
    m_iFd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_iFd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(iPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_iFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // The destructor does not run for an object whose constructor throws, so the socket has to
        // be closed here.
        close(m_iFd);
        throw std::runtime_error("connect failed");
    }
    // Without this, small writes could be held back to be merged, which would distort tests that
    // depend on timing.
    const int one = 1;
    setsockopt(m_iFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

RawClient::~RawClient() {
    if (m_iFd >= 0) close(m_iFd);
}

// Loops because send may take just part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error return instead of a signal that would end the test program.
bool RawClient::Send(std::string_view strBytes) {
    while (!strBytes.empty()) {
        const ssize_t sent = send(m_iFd, strBytes.data(), strBytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        strBytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Bytes received beyond iCount stay in the buffer for the next read, and so do those of a read
// that ran out of time.
std::optional<std::string> RawClient::ReadBytes(size_t iCount, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_strBuffer.size() < iCount) {
        pollfd pfd{m_iFd, POLLIN, 0};
        // With no time left this still looks once without waiting, so data that has already
        // arrived is not missed.
        const int ready = poll(&pfd, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[8192];
        const ssize_t got = recv(m_iFd, chunk, sizeof(chunk), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        m_strBuffer.append(chunk, static_cast<size_t>(got));
    }
    std::string out = m_strBuffer.substr(0, iCount);
    m_strBuffer.erase(0, iCount);
    return out;
}

std::optional<std::string> RawClient::ReadFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto header = ReadBytes(4, timeout);
    if (!header) return std::nullopt;
    int32_t length = 0;
    // Starts at the highest byte: 2C 01 00 00 gives 0, 0, 1, then 1 * 256 + 44 = 300. The cast
    // matters where char is signed, as a byte like FF would otherwise set all the higher bits.
    for (int b = 3; b >= 0; --b) length = (length << 8) | static_cast<unsigned char>((*header)[static_cast<size_t>(b)]);
    if (length < 0) throw std::runtime_error("negative frame length");
    return ReadBytes(static_cast<size_t>(length), std::chrono::milliseconds(std::max(RemainingMs(deadline), 1)));
}

// Skipped frames are lost to later calls, so wait for codes in the order the server sends them.
std::optional<std::string> RawClient::ReadUntil(std::string_view strCode, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        auto frame = ReadFrame(std::chrono::milliseconds(std::max(RemainingMs(deadline), 1)));
        if (!frame) return std::nullopt;
        const MsgPacket packet(*frame);
        if (!packet.invalidPacket && MsgPacket::GetType(packet.Type) == strCode) return frame;
        // The minimum wait of 1 ms above would otherwise keep this loop going for as long as other
        // frames pour in.
        if (RemainingMs(deadline) == 0) return std::nullopt;
    }
}

bool RawClient::WaitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        pollfd pfd{m_iFd, POLLIN, 0};
        const int ready = poll(&pfd, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[8192];
        const ssize_t got = recv(m_iFd, chunk, sizeof(chunk), 0);
        // A reset counts as closed just like an orderly end; an interrupted or empty read means
        // looking again.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return true;
    }
}

// Bytes left over from an earlier read count as noise, and so does a closed connection, since poll
// reports it as readable.
bool RawClient::Silent(std::chrono::milliseconds time) {
    if (!m_strBuffer.empty()) return false;
    pollfd pfd{m_iFd, POLLIN, 0};
    return poll(&pfd, 1, static_cast<int>(time.count())) == 0;
}

std::string RawClient::ReadStart() {
    const auto start = ReadFrame();
    if (!start) throw std::runtime_error("no START");
    const MsgPacket packet(*start);
    if (packet.Type != MsgPacket::MsgTypes::START) throw std::runtime_error("first frame is not START: " + *start);
    m_iID = packet.ClientID();
    return *start;
}

std::optional<LoginAnswer> Login(RawClient& client, const std::string& strUDID, const std::string& strNickname,
                                 const std::string& strClass, const std::string& strToken, int iVersion) {
    if (client.ID() < 0) client.ReadStart();
    const std::string id = std::to_string(client.ID());
    // For connection 7 with the default arguments and identity abc:
    // {e7_23_abc_Guest-123_WIZARD_C12345}.
    client.Send("{e" + id + "_" + std::to_string(iVersion) + "_" + strUDID + "_" + strNickname + "_" + strClass + "_" +
                strToken + "}");
    const auto confirm = client.ReadUntil("f");
    if (!confirm) return std::nullopt;
    const auto data = client.ReadUntil("j");
    if (!data) return std::nullopt;
    return LoginAnswer{MsgPacket(*confirm), MsgPacket(*data)};
}

ServerOptions TestOptions(const std::filesystem::path& dataDir) {
    ServerOptions options;
    options.Port = 0;
    options.DataDir = dataDir;
    options.ContentDir = FixtureContentDir();
    options.LogToConsole = false;
    return options;
}

void ServerFixture::StartServer(const ServerOptions& options) {
    // On a second call the new server is built before the old one is destroyed, and started after
    // that.
    m_pServer = std::make_unique<Server>(options);
    m_pServer->Start();
}

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

}  // namespace vornith::server::test
