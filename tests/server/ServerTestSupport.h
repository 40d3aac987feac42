#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/MsgPacket.h"
#include "server/Content.h"
#include "server/Server.h"

namespace vornith::server::test {

using namespace std::chrono_literals;

inline constexpr auto kWait = 10s;

std::filesystem::path FixtureContentDir();
// The content the game ships with.
std::filesystem::path RepositoryContentDir();
// That content, loaded once for the whole test program.
const Content& ShippedContent();

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_kPath; }

private:
    std::filesystem::path m_kPath;
};

// A plain blocking TCP client that speaks the wire format byte for byte.
class RawClient {
public:
    explicit RawClient(uint16_t iPort);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False when the connection is gone.
    bool Send(std::string_view strBytes);
    // Exactly iCount bytes, or nothing when they did not come in time or the connection ended first.
    std::optional<std::string> ReadBytes(size_t iCount, std::chrono::milliseconds timeout = kWait);
    // The text of the next frame: a 4-byte little-endian length, then that many bytes.
    std::optional<std::string> ReadFrame(std::chrono::milliseconds timeout = kWait);
    // Skips frames until one whose code is strCode; its text.
    std::optional<std::string> ReadUntil(std::string_view strCode, std::chrono::milliseconds timeout = kWait);
    // True when the server ends the connection within the timeout; frames before the end are skipped.
    bool WaitClosed(std::chrono::milliseconds timeout = kWait);
    // True when nothing at all arrives within the time.
    bool Silent(std::chrono::milliseconds time);

    // START: reads it and keeps the connection id. The START text.
    std::string ReadStart();
    int32_t ID() const { return m_iID; }

private:
    int m_iFd = -1;
    std::string m_strBuffer;
    int32_t m_iID = -1;
};

struct LoginAnswer {
    MsgPacket ClassConfirm{std::string_view()};
    MsgPacket PlayerData{std::string_view()};
};

// Reads START, sends CLASS_SELECT and reads CLASS_CONFIRM and UPDATE_PLAYER_DATA.
std::optional<LoginAnswer> Login(RawClient& client, const std::string& strUDID,
                                 const std::string& strNickname = "Guest-123", const std::string& strClass = "WIZARD",
                                 const std::string& strToken = "C12345", int iVersion = 23);

// The options every test starts from: fixture content, a temporary data folder, an ephemeral port, quiet.
ServerOptions TestOptions(const std::filesystem::path& dataDir);

// A started server on a temporary data folder.
class ServerFixture : public ::testing::Test {
protected:
    void StartServer(const ServerOptions& options);
    void StartServer() { StartServer(TestOptions(m_kData.Path())); }
    uint16_t Port() const { return m_pServer->Port(); }
    Server& TheServer() { return *m_pServer; }
    // Polls until the condition holds or the wait ends.
    template <typename F>
    static bool Eventually(F&& condition, std::chrono::milliseconds timeout = kWait);

    TempDir m_kData;
    std::unique_ptr<Server> m_pServer;
};

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

template <typename F>
bool ServerFixture::Eventually(F&& condition, std::chrono::milliseconds timeout) {
    return PollUntil(std::function<bool()>(std::forward<F>(condition)), timeout);
}

}  // namespace vornith::server::test
