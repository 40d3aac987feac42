/*
 * Checks that what a client was told is done survives the end of the server, and runs the real
 * program for its signals and its help text. Some tests restart or query the server inside the
 * test process, while others start the executable with Spawn, mostly through ChildServer, which
 * finds the port in the program's log. The kill test joins the two: a child process writes to the
 * data folder and dies, then the server in the test process opens the same folder. The waits for
 * an answer matter, because only an acknowledged change is promised to last.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "ServerTestSupport.h"
#include "server/AdminCommands.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace vornith::server::test {
namespace {

class DurabilityTest : public ServerFixture {};

// The restart test changes gold and cards with {7...} cheat packets, so it runs its server with
// DevMode on.
ServerOptions DevOptions(const std::filesystem::path& dataDir) {
    ServerOptions options = TestOptions(dataDir);
    options.DevMode = true;
    return options;
}

TEST_F(DurabilityTest, ARestartKeepsEveryAcknowledgedChange) {
    StartServer(DevOptions(m_kData.Path()));
    std::optional<LoginAnswer> before;
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "keeper1", "Guest-9"));
        const std::string id = std::to_string(client.ID());
        client.Send("{7" + id + "_gold 4321}");
        // The answer is the acknowledgement. Without waiting for it, the server could be stopped
        // before it had handled the change.
        ASSERT_TRUE(client.ReadUntil("j"));
        client.Send("{7" + id + "_cards HEAL 17}");
        ASSERT_TRUE(client.ReadUntil("f"));
        // A second login on the same connection gives a full picture of the account after both
        // cheats, to compare with the one after the restart.
        before = Login(client, "keeper1");
        ASSERT_TRUE(before);
    }
    m_pServer->Stop();
    m_pServer->Start();
    // The port is asked for again instead of reusing the one from before the restart.
    RawClient client(Port());
    const auto after = Login(client, "keeper1");
    ASSERT_TRUE(after);
    // A fixed value is checked first, since the comparisons below would also pass if the change
    // had been lost before the restart.
    EXPECT_EQ(after->PlayerData.GetField(3), "4321");
    for (int field : {1, 2, 6, 7, 8, 13, 14, 15, 20, 21}) {
        EXPECT_EQ(after->ClassConfirm.GetField(field), before->ClassConfirm.GetField(field)) << field;
    }
    for (int field = 1; field < 12; ++field) {
        EXPECT_EQ(after->PlayerData.GetField(field), before->PlayerData.GetField(field)) << field;
    }
}

// Starts the real program with its output going to a file; the process id, or -1.
pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& outputPath) {
    const std::string exe = VORNITH_SERVER_EXE;
    // By convention the first argument is the program itself.
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    // These pointers refer to the strings inside args, so args must not change from here on. That
    // is why the program name is inserted earlier.
    for (std::string& a : args) argv.push_back(a.data());
    // The argument list has to end with a null pointer, as it carries no length.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order they were added, so standard error is pointed at the file that
    // standard output has just opened. In the other order it would keep the test's own output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns an error number and not -1, and leaves the id unspecified on failure, so
    // the id is reset here.
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A file that does not exist yet reads as an empty string, which lets a caller poll for a log
// before the child has created it.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program as a child process.
class ChildServer {
public:
    ChildServer(const std::filesystem::path& dataDir, const std::filesystem::path& logPath) {
        // Port 0 lets the system pick a free port, so the real one has to be read from the log.
        m_iPid = Spawn({"--port", "0", "--data", dataDir.string(), "--content", FixtureContentDir().string(), "--dev"},
                       logPath);
        const std::string listening = "Listening on 127.0.0.1:";
        PollUntil(
            [&] {
                const std::string log = ReadAll(logPath);
                // A failed start ends the wait at once. The port then stays 0, which the tests
                // check before they connect.
                if (m_iPid <= 0) return true;
                const size_t at = log.find(listening);
                if (at == std::string::npos) return false;
                m_iPort = static_cast<uint16_t>(std::stoi(log.substr(at + listening.size())));
                return true;
            },
            kWait);
    }
    // Ends a child that a failed assertion left running. After an explicit Kill it does nothing.
    ~ChildServer() { Kill(SIGKILL); }

    uint16_t Port() const { return m_iPort; }
    // The exit status after the signal.
    int Kill(int iSignal) {
        // This guard matters: kill with -1 would signal every process the user is allowed to
        // signal.
        if (m_iPid <= 0) return -1;
        kill(m_iPid, iSignal);
        int status = 0;
        // Blocks until the child is gone and collects it, so its files are closed when Kill
        // returns and no zombie remains.
        waitpid(m_iPid, &status, 0);
        m_iPid = -1;
        return status;
    }

private:
    pid_t m_iPid = -1;
    uint16_t m_iPort = 0;
};

TEST_F(DurabilityTest, AKilledServerProcessKeepsWhatItAcknowledged) {
    {
        ChildServer child(m_kData.Path(), m_kData.Path() / "child.log");
        ASSERT_NE(child.Port(), 0) << "the child server did not start";
        RawClient client(child.Port());
        ASSERT_TRUE(Login(client, "survivor1", "Guest-1"));
        const std::string id = std::to_string(client.ID());
        client.Send("{P" + id + "_Phoenix}");
        // Only this later packet is waited for. The nickname sent before it is expected to be
        // stored by the time the gems answer arrives.
        client.Send("{7" + id + "_gems 8765}");
        const auto data = client.ReadUntil("j");
        ASSERT_TRUE(data);
        ASSERT_EQ(MsgPacket(*data).GetField(4), "8765");
        // SIGKILL cannot be caught, so nothing can be saved on the way out and only what was
        // already stored counts.
        const int status = child.Kill(SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    StartServer();
    RawClient client(Port());
    const auto answer = Login(client, "survivor1", "Guest-1");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ClassConfirm.GetField(1), "Phoenix") << "the nickname change before the cheat";
    EXPECT_EQ(answer->PlayerData.GetField(4), "8765");
}

TEST_F(DurabilityTest, TheProgramStopsCleanlyOnTerm) {
    ChildServer child(m_kData.Path(), m_kData.Path() / "child.log");
    ASSERT_NE(child.Port(), 0);
    RawClient client(child.Port());
    ASSERT_TRUE(Login(client, "leaver1"));
    const int status = child.Kill(SIGTERM);
    // A normal exit, not death by signal, shows that the program handled SIGTERM itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(DurabilityTest, HelpListsEveryOptionSubcommandAndCheat) {
    const std::filesystem::path out = m_kData.Path() / "help.txt";
    const pid_t pid = Spawn({"--help"}, out);
    // A pid of -1 would make waitpid below wait for any child instead of this one.
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string help = ReadAll(out);
    for (const char* expected : {"--port", "--bind", "--data", "--content", "--log-file", "--dev", "ban", "unban",
                                 "accounts", "gold N", "gems N", "level N", "cards SKILLTYPE N"}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
    }
}

TEST_F(DurabilityTest, TheAccountsListingShowsStoredAccounts) {
    StartServer();
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "listed1", "Listed"));
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(admin::Ban(m_kData.Path(), "listed1", out, err), 0);
    // Drops what Ban printed, so the first line read below is the header of the listing.
    out.str("");
    ASSERT_EQ(admin::ListAccounts(m_kData.Path(), out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string header, row, total;
    std::getline(lines, header);
    std::getline(lines, row);
    std::getline(lines, total);
    std::istringstream words(row);
    std::vector<std::string> columns;
    // Splitting at whitespace keeps the check independent of column widths. It works because the
    // names used here contain no spaces.
    for (std::string word; words >> word;) columns.push_back(word);
    EXPECT_EQ(columns.front(), "1");
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 1, columns.begin() + 6),
              (std::vector<std::string>{"listed1", "Listed", "1", "1000", "50"}))
        << out.str();
    EXPECT_EQ(columns.back(), "yes") << "banned";
    EXPECT_EQ(total, "1 account");
    // The commands tell failures apart by exit code: 2 for a malformed identity, 1 for a folder
    // without accounts to list.
    EXPECT_EQ(admin::Ban(m_kData.Path(), "bad id", out, err), 2);
    EXPECT_NE(err.str().find("not a device identity"), std::string::npos);
    TempDir empty;
    EXPECT_EQ(admin::ListAccounts(empty.Path(), out, err), 1);
}

}  // namespace
}  // namespace vornith::server::test
