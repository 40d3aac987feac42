/*
 * Installs the build into a temporary prefix, then runs the installed server and client together
 * from an unrelated working folder. The fixture owns one root folder that holds the prefix, the
 * working folder and the captured output, and deletes it afterwards. The test goes in order:
 * install, check the files, start the server, wait until it listens, then log the client in. Both
 * programs must report the content folder inside the prefix, which shows that they found it from
 * their own location.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "Process.h"

namespace vornith::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The game as a user gets it: installed into a prefix and started from a folder that has nothing to do with the
// source tree or the build.
class InstallEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart. Ids are reused, so leftovers of an earlier
        // run are removed before the folder is made.
        m_kRoot = fs::temp_directory_path() / ("vornith-install-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        fs::create_directories(m_kRoot / "elsewhere");
        // Only the installed layout may lead the programs to their content.
        ::unsetenv("VORNITH_CONTENT");
    }
    void TearDown() override { fs::remove_all(m_kRoot); }

    fs::path Prefix() const { return m_kRoot / "prefix"; }
    fs::path Elsewhere() const { return m_kRoot / "elsewhere"; }

    fs::path m_kRoot;
};

TEST_F(InstallEndToEnd, TheInstalledClientLogsInToTheInstalledServerFromAnotherFolder) {
    Process install({VORNITH_CMAKE_COMMAND, "--install", VORNITH_BUILD_DIR, "--prefix", Prefix().string()},
                    m_kRoot / "install.out");
    // Nothing below can work without the install, so a failure here ends the test and prints the
    // installer's output.
    ASSERT_EQ(install.Wait(60s), 0) << ReadFile(m_kRoot / "install.out");
    for (const char* szInstalled :
         {"bin/vornith", "bin/vornith-server", "share/vornith/content/config.json",
          "share/applications/vornith.desktop", "share/icons/hicolor/256x256/apps/vornith.png"}) {
        EXPECT_TRUE(fs::is_regular_file(Prefix() / szInstalled)) << szInstalled;
    }
    const std::string desktop = ReadFile(Prefix() / "share/applications/vornith.desktop");
    EXPECT_NE(desktop.find("\nExec=vornith "), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=vornith\n"), std::string::npos) << desktop;
    // The first eight bytes of every PNG file are this fixed signature, so an empty or wrongly
    // converted icon fails.
    EXPECT_EQ(ReadFile(Prefix() / "share/icons/hicolor/256x256/apps/vornith.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

    const std::string content = (Prefix() / "share" / "vornith" / "content").string();
    const std::string port = std::to_string(FreePort());
    // "server-data" is relative on purpose: it has to appear under the working folder, which the
    // last check confirms.
    Process server({(Prefix() / "bin" / "vornith-server").string(), "--port", port, "--data", "server-data"},
                   m_kRoot / "server.out", Elsewhere());
    ASSERT_TRUE(WaitForText(m_kRoot / "server.out", "Listening on", 1, 20s)) << ReadFile(m_kRoot / "server.out");
    // The comma right after the path makes sure the whole folder name matched, not just the start
    // of a longer one.
    EXPECT_NE(ReadFile(m_kRoot / "server.out").find("(content " + content + ","), std::string::npos)
        << ReadFile(m_kRoot / "server.out");

    Process client({(Prefix() / "bin" / "vornith").string(), "--headless", "--port", port, "--profile", "profile",
                    "--log-file", "client.log", "--seconds", "25"},
                   m_kRoot / "client.out", Elsewhere());
    const fs::path log = Elsewhere() / "client.log";
    ASSERT_TRUE(WaitForText(log, "PLAYER LEVEL --> 1 exp 0/", 1, 25s))
        << ReadFile(log) << ReadFile(m_kRoot / "client.out");
    EXPECT_NE(ReadFile(log).find("Game content from " + content + "\n"), std::string::npos) << ReadFile(log);
    // The client is stopped while its server still runs, and both must exit with 0 when asked to
    // end.
    EXPECT_EQ(client.Terminate(20s), 0) << ReadFile(m_kRoot / "client.out");
    EXPECT_EQ(server.Terminate(20s), 0) << ReadFile(m_kRoot / "server.out");
    EXPECT_TRUE(fs::is_directory(Elsewhere() / "server-data")) << "relative folders are the caller's";
}

}  // namespace
}  // namespace vornith::e2e
