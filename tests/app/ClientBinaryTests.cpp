/*
 * Runs the real client binary as a child process and judges it from outside, by its exit code, its
 * printed text and the files it leaves in its profile. A small process wrapper starts the client
 * and collects its output through a pipe while waiting for it to end. Each test gets its own
 * temporary directory, so profiles and settings files don't leak from one test to the next.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../engine/TempDir.h"

namespace {

// A client process started with the given flags, its stdout and stderr read into one text.
class Client {
public:
    explicit Client(const std::vector<std::string>& args, bool bWithDisplay = true) {
        int fds[2];
        // Without a pipe no child is started and the process id stays -1, which the destructor
        // checks for.
        if (::pipe(fds) != 0) return;
        m_iPid = ::fork();
        if (m_iPid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            // This runs in the child after the fork, so the test process keeps its own display
            // variables.
            if (!bWithDisplay) {
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
            }
            // execv wants the program itself as the first argument. The pointers refer to strings
            // in the child's own copy of args, which last until the program is replaced.
            std::vector<char*> argv{const_cast<char*>(VORNITH_CLIENT_BINARY)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            // The null marks the end of the list for execv. If execv fails, the child leaves with
            // 127 through _exit, which skips the exit handlers it inherited from the test process.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its write end above; while it stayed open, reading would not reach
        // the end of the output even after the client was gone.
        m_iOutputFd = fds[0];
    }
    ~Client() {
        // A child that was already waited for must not be signalled, as its id may belong to
        // another process by then. One still running is killed and then collected, so a failed
        // test leaves no process behind.
        if (m_iPid > 0 && !m_bReaped) {
            ::kill(m_iPid, SIGKILL);
            ::waitpid(m_iPid, nullptr, 0);
        }
        if (m_iOutputFd >= 0) ::close(m_iOutputFd);
    }

    void Signal(int iSignal) const { ::kill(m_iPid, iSignal); }

    // Waits up to a minute for the exit; -1 when it did not end or died of a signal.
    int Wait() {
        // One deadline covers both loops: time spent reading output is taken from the time left
        // for the exit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char buffer[4096];
        // Output is drained before the exit is awaited, because a client that fills the pipe would
        // block on writing and not end.
        while (m_iOutputFd >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{m_iOutputFd, POLLIN, 0};
            // The 100 ms limit brings the loop back to the deadline check even when the client
            // prints nothing.
            if (::poll(&ready, 1, 100) <= 0) continue;
            const ssize_t got = ::read(m_iOutputFd, buffer, sizeof(buffer));
            // Zero means that the write ends are closed, normally because the client has exited.
            if (got <= 0) break;
            output.append(buffer, static_cast<size_t>(got));
        }
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // WNOHANG returns 0 while the child still runs, so the deadline holds here too.
            if (::waitpid(m_iPid, &status, WNOHANG) == m_iPid) {
                m_bReaped = true;
                // A death by signal becomes -1, so a crash can't pass where a test asks for a code
                // above 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // Filled by Wait alone, so it is empty until Wait has been called.
    std::string output;

private:
    pid_t m_iPid = -1;
    int m_iOutputFd = -1;
    bool m_bReaped = false;
};

// A file that can't be opened reads as empty text, which lets a test poll for a log that does not
// exist yet.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ClientBinaryTest : public ::testing::Test {
protected:
    std::string Profile() const { return (dir.path() / "profile").string(); }
    TempDir dir;
};

TEST_F(ClientBinaryTest, HeadlessRunOfSixtyFramesExitsCleanly) {
    Client client({"--headless", "--frames", "60", "--profile", Profile()});
    ASSERT_EQ(client.Wait(), 0) << client.output;
    EXPECT_NE(client.output.find("Frame loop ended after 60 frames"), std::string::npos) << client.output;
    EXPECT_NE(ReadFile(dir.path() / "profile" / "vornith.log").find("after 60 frames"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "profile" / "prefs.db").c_str(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ClientBinaryTest, HelpListsEveryFlag) {
    Client client({"--help"});
    ASSERT_EQ(client.Wait(), 0);
    for (const char* flag :
         {"--headless", "--profile", "--frames",          "--seconds", "--fixed-dt",    "--seed",       "--log-file",
          "-v",         "--verbose", "--settings",        "--max-fps", "--width",       "--height",     "--server",
          "--host",     "--port",    "--embedded-server", "--debug",   "--bot-session", "--screenshot", "--demo-scene"})
        EXPECT_NE(client.output.find(flag), std::string::npos) << flag << " missing from\n" << client.output;
}

TEST_F(ClientBinaryTest, WithoutADisplayItSaysSoAndSuggestsHeadless) {
    Client client({"--frames", "5", "--profile", Profile()}, false);
    // Above 0 means the client refused by itself; a crash or a timeout would give -1.
    const int code = client.Wait();
    EXPECT_GT(code, 0) << client.output;
    EXPECT_NE(client.output.find("No display found"), std::string::npos) << client.output;
    EXPECT_NE(client.output.find("--headless"), std::string::npos) << client.output;
}

TEST_F(ClientBinaryTest, SettingsFileSetsFlagsAndTheCommandLineWins) {
    const auto settings = dir.path() / "client.toml";
    // The temporary stream is destroyed at the end of the statement, so the file is written out
    // before the client starts.
    std::ofstream(settings) << "headless = true\nframes = 5\nfixed-dt = 0.5\nmax-fps = 0\nprofile = \"" << Profile()
                            << "\"\n";
    Client fromFile({"--settings", settings.string()});
    ASSERT_EQ(fromFile.Wait(), 0) << fromFile.output;
    EXPECT_NE(fromFile.output.find("after 5 frames"), std::string::npos) << fromFile.output;

    // The same file still says 5, so ending after 3 shows which source won.
    Client overridden({"--settings", settings.string(), "--frames", "3"});
    ASSERT_EQ(overridden.Wait(), 0) << overridden.output;
    EXPECT_NE(overridden.output.find("after 3 frames"), std::string::npos) << overridden.output;
}

TEST_F(ClientBinaryTest, BadFlagsAndSettingsAreRefusedWithTheReason) {
    const auto unknownKey = dir.path() / "unknown.toml";
    std::ofstream(unknownKey) << "headless = true\nfrobnicate = 3\n";
    const auto broken = dir.path() / "broken.toml";
    std::ofstream(broken) << "frames = = 3\n";
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Each reason is a piece of text that must appear in the output, so a refusal for another
    // cause does not pass.
    const std::vector<Case> cases = {
        {{"--headless", "--fixed-dt", "0"}, "fixed-dt"},
        {{"--headless", "--frames", "-1"}, "frames"},
        {{"--headless", "--port", "70000"}, "port"},
        {{"--headless", "--no-such-flag"}, "no-such-flag"},
        {{"--settings", unknownKey.string()}, "frobnicate"},
        {{"--settings", broken.string()}, "line 1"},
        {{"--settings", (dir.path() / "missing.toml").string()}, "missing.toml"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
    };
    for (const Case& c : cases) {
        Client client(c.args);
        EXPECT_GT(client.Wait(), 0) << c.reason;
        EXPECT_NE(client.output.find(c.reason), std::string::npos) << client.output;
    }
}

TEST_F(ClientBinaryTest, TwoClientsCannotShareAProfileAndASignalStopsCleanly) {
    Client first({"--headless", "--profile", Profile(), "--seconds", "50"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The second client must not start first and take the profile, so this waits until the first
    // has logged its start.
    while (ReadFile(dir.path() / "profile" / "vornith.log").find("Backend null started") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    Client second({"--headless", "--profile", Profile(), "--frames", "1"});
    // The exact code tells a busy profile from other failures.
    EXPECT_EQ(second.Wait(), 4) << second.output;
    EXPECT_NE(second.output.find("in use by another Vornith client"), std::string::npos) << second.output;

    Client beside({"--headless", "--profile", (dir.path() / "other").string(), "--frames", "1", "--max-fps", "0"});
    EXPECT_EQ(beside.Wait(), 0) << beside.output;

    // Exit code 0 shows that the client handled the signal, since dying of it would give -1. The
    // text check below rules out that its 50 seconds simply ran out.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.output;
    EXPECT_NE(first.output.find("Stopping on signal"), std::string::npos) << first.output;
}

}  // namespace
