/*
 * Runs the real client and server binaries as separate processes and follows them through their
 * output files. One test uses the client's embedded server; the other keeps a single client
 * running while a standalone server is stopped and started again. Progress is judged by waiting
 * for a text to appear a given number of times, so the counts matter once a file holds lines from
 * two logins. The quest line serves as the account's fingerprint: equal lines before and after the
 * restart mean the same account was loaded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "Process.h"

namespace vornith::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class LoginEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, even when tests run at
        // the same time.
        m_kRoot = fs::temp_directory_path() / ("vornith-e2e-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_kRoot);
        fs::create_directories(m_kRoot);
    }
    void TearDown() override { fs::remove_all(m_kRoot); }

    // Each start uses the same data folder and output file. That lets a restarted server find the
    // stored accounts, and it is why the test counts "Listening on" lines.
    std::unique_ptr<Process> StartServer(int iPort) {
        return std::make_unique<Process>(std::vector<std::string>{VORNITH_SERVER_BINARY, "--port", std::to_string(iPort),
                                                                  "--data", (m_kRoot / "server").string()},
                                         m_kRoot / "server.out");
    }

    // The last "QUESTS : ..." line: the account's quest draw, which only the stored account repeats.
    static std::string LastQuestLine(const std::string& strLog) {
        const size_t at = strLog.rfind("QUESTS : ");
        if (at == std::string::npos) return {};
        // If the line has no newline yet, find returns npos and the length becomes huge; substr
        // then simply stops at the end of the text.
        return strLog.substr(at, strLog.find('\n', at) - at);
    }

    fs::path m_kRoot;
};

TEST_F(LoginEndToEnd, HeadlessClientLogsInToItsEmbeddedServer) {
    const fs::path log = m_kRoot / "client.log";
    // The client ends by itself after 12 seconds, so the test waits for its exit instead of
    // terminating it.
    Process client({VORNITH_CLIENT_BINARY, "--headless", "--embedded-server", "--port", std::to_string(FreePort()),
                    "--profile", (m_kRoot / "profile").string(), "--log-file", log.string(), "--seconds", "12"},
                   m_kRoot / "client.out");
    ASSERT_TRUE(client.Started());
    EXPECT_TRUE(WaitForText(log, "PLAYER LEVEL --> 1 exp 0/", 1, 30s)) << ReadFile(log);
    EXPECT_EQ(client.Wait(30s), 0) << ReadFile(m_kRoot / "client.out");
    const std::string text = ReadFile(log);
    EXPECT_EQ(CountOf(text, "first login ever "), 1u);
    EXPECT_EQ(CountOf(text, "Show menu -> UIMain"), 1u);
    EXPECT_TRUE(fs::exists(m_kRoot / "profile" / "server")) << "the embedded server keeps its data in the profile";
}

TEST_F(LoginEndToEnd, SessionStaysUpThenSurvivesAServerRestartWithTheSameAccount) {
    const int port = FreePort();
    auto server = StartServer(port);
    ASSERT_TRUE(WaitForText(m_kRoot / "server.out", "Listening on", 1, 20s)) << ReadFile(m_kRoot / "server.out");

    const fs::path log = m_kRoot / "client.log";
    Process client({VORNITH_CLIENT_BINARY, "--headless", "--port", std::to_string(port), "--profile",
                    (m_kRoot / "profile").string(), "--log-file", log.string(), "--seconds", "120"},
                   m_kRoot / "client.out");
    ASSERT_TRUE(WaitForText(log, "PLAYER LEVEL --> ", 1, 30s)) << ReadFile(log);
    const std::string firstQuests = LastQuestLine(ReadFile(log));
    // Without this check, two logs with no quest line would give two empty strings and compare
    // equal.
    ASSERT_FALSE(firstQuests.empty());

    std::this_thread::sleep_for(30s);
    std::string text = ReadFile(log);
    EXPECT_EQ(CountOf(text, "!!!) Disconnect"), 0u) << "30 s of PING/PANG keep the session";
    EXPECT_EQ(CountOf(text, "received my id"), 1u);

    // The old server has to be gone before the next one starts, since both use the same port. The
    // assignment below starts the new process before it releases the old object.
    EXPECT_EQ(server->Terminate(20s), 0);
    server = StartServer(port);
    ASSERT_TRUE(WaitForText(m_kRoot / "server.out", "Listening on", 2, 20s));
    // The client was never restarted, so a second level line can only come from it reconnecting
    // and logging in again by itself.
    ASSERT_TRUE(WaitForText(log, "PLAYER LEVEL --> ", 2, 60s)) << ReadFile(log);
    text = ReadFile(log);
    EXPECT_EQ(LastQuestLine(text), firstQuests) << "the second login finds the stored account";
    EXPECT_GE(CountOf(text, "received my id"), 2u);

    EXPECT_EQ(client.Terminate(20s), 0);
    EXPECT_EQ(server->Terminate(20s), 0);
    // The accounts are listed after the server has exited, from what it left on disk. A single
    // account shows that the second login did not create another.
    Process accounts({VORNITH_SERVER_BINARY, "accounts", "--data", (m_kRoot / "server").string()}, m_kRoot / "accounts.out");
    EXPECT_EQ(accounts.Wait(20s), 0);
    EXPECT_NE(ReadFile(m_kRoot / "accounts.out").find("1 account"), std::string::npos) << ReadFile(m_kRoot / "accounts.out");
}

}  // namespace
}  // namespace vornith::e2e
