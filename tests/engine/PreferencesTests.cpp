/*
 * Checks a typed key-value store that lives in a folder as prefs.db with SQLite-style -wal and
 * -shm files beside it. Values go into an open store, are readable at once, and reach the disk
 * through Save or Close; Reopen in the fixture closes and opens again to show what was really
 * kept. Further tests cover file modes, folders and files that cannot be opened, and a forked
 * writer killed in mid-loop, after which the parent opens the same folder and looks for one
 * consistent batch.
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
#include <random>
#include <string>

#include "TempDir.h"
#include "engine/platform/Preferences.h"

using namespace vornith::engine;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(prefs.Open(dir.path())) << prefs.lastError();
    }
    // A failing ASSERT here returns from Reopen only; the calling test carries on with its own
    // checks.
    void Reopen() {
        prefs.Close();
        ASSERT_TRUE(prefs.Open(dir.path())) << prefs.lastError();
    }

    // Declared before prefs so that it is destroyed after it, and the store closes while its
    // folder object still lives.
    TempDir dir;
    Preferences prefs;
};

TEST_F(PreferencesTest, ValuesAreVisibleAtOnceAndSurviveAReopen) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // stop after "a".
    const std::string withNul("a\0b", 3);
    prefs.SetInt("FirstLogin", 0);
    prefs.SetInt("big", -2147483647 - 1);
    prefs.SetFloat("volume", 0.45f);
    prefs.SetString("Nickname", "Guest-123");
    prefs.SetString("nul", withNul);
    prefs.SetString("", "empty key");
    // The default 1 differs from the stored 0, so a missing key cannot pass for a found one.
    EXPECT_EQ(prefs.GetInt("FirstLogin", 1), 0) << "visible before Save";
    ASSERT_TRUE(prefs.Save());
    Reopen();
    EXPECT_EQ(prefs.GetInt("FirstLogin", 1), 0);
    EXPECT_EQ(prefs.GetInt("big"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.45f);
    EXPECT_EQ(prefs.GetString("Nickname"), "Guest-123");
    EXPECT_EQ(prefs.GetString("nul"), withNul);
    EXPECT_EQ(prefs.GetString(""), "empty key");
}

TEST_F(PreferencesTest, MissingOrOtherTypedKeysGiveTheDefault) {
    prefs.SetString("UDID", "abc");
    prefs.SetInt("count", 3);
    EXPECT_EQ(prefs.GetString("FRIEND_TOKEN", "none"), "none");
    // Types are not converted on reading: text gives the int default, and the int 3 comes back
    // neither as 3.0 nor as "3".
    EXPECT_EQ(prefs.GetInt("UDID", 7), 7);
    EXPECT_FLOAT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("count", "x"), "x");
    // A key holds one value of one type, so writing text replaces the int, and GetInt falls back
    // to its default.
    prefs.SetString("count", "now text");
    EXPECT_EQ(prefs.GetInt("count", -1), -1);
    EXPECT_EQ(prefs.GetString("count"), "now text");
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndDeleteAll) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    EXPECT_TRUE(prefs.HasKey("a"));
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    // "b" is already saved at this point, so the reopen below shows that the deletion itself
    // reached the disk.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
    Reopen();
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PreferencesTest, CloseKeepsWhatWasSetSinceTheLastSave) {
    prefs.SetString("LastSelectedClass", "PRIEST");
    // Save is not called, so Close inside Reopen has to write the value.
    Reopen();
    EXPECT_EQ(prefs.GetString("LastSelectedClass"), "PRIEST");
}

TEST_F(PreferencesTest, StoreAndItsWalFilesAreOwnerOnlyWhateverTheUmask) {
    prefs.Close();
    // With an umask of 0 nothing narrows the mode the store asks for; a umask of 077 would turn
    // even 0666 into 0600 and hide a mistake.
    const mode_t old = ::umask(0);
    // The result is kept so the umask is restored before an ASSERT can leave the test; the umask
    // belongs to the whole process.
    const bool opened = prefs.Open(dir.path());
    ::umask(old);
    ASSERT_TRUE(opened);
    prefs.SetInt("x", 1);
    ASSERT_TRUE(prefs.Save());
    // Looked at while the store is open, since SQLite normally removes the -wal and -shm files
    // when the last connection closes.
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        struct stat info {};
        ASSERT_EQ(::stat((dir.path() / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(PreferencesTest, AWiderModeOnAnOldStoreIsNarrowed) {
    prefs.Close();
    ASSERT_EQ(::chmod((dir.path() / "prefs.db").c_str(), 0644), 0);
    ASSERT_TRUE(prefs.Open(dir.path()));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "prefs.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PreferencesOpenTest, AMissingFolderFailsWithAReason) {
    Preferences prefs;
    EXPECT_FALSE(prefs.Open("/nonexistent/vornith/profile"));
    EXPECT_NE(prefs.lastError().find("does not exist"), std::string::npos);
    EXPECT_EQ(prefs.GetInt("x", 5), 5);
    prefs.SetInt("x", 1);  // logged, kept nowhere, no crash
    EXPECT_FALSE(prefs.Save());
}

TEST(PreferencesOpenTest, ADamagedStoreIsRefusedAndLeftUntouched) {
    TempDir dir;
    const std::string garbage(4096, 'Z');
    {
        // The inner scope closes the stream, so all 4096 bytes are written out before Open looks
        // at the file.
        std::ofstream out(dir.path() / "prefs.db", std::ios::binary);
        out << garbage;
    }
    Preferences prefs;
    EXPECT_FALSE(prefs.Open(dir.path()));
    EXPECT_FALSE(prefs.lastError().empty());
    std::ifstream in(dir.path() / "prefs.db", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

// Every batch writes the same generation into all its keys, then saves.
constexpr int KEYS_PER_BATCH = 20;

// A text long enough to span more than one page write.
std::string NameOf(int iGeneration) {
    std::string name = "generation ";
    name += std::to_string(iGeneration);
    name.append(200, '.');
    return name;
}

std::string KeyOf(int iIndex) {
    std::string key = "k";
    key += std::to_string(iIndex);
    return key;
}

// All three value types carry the generation, so a half-written save shows in whichever of them
// was left behind.
void WriteGeneration(Preferences& prefs, int iGeneration) {
    prefs.SetInt("generation", iGeneration);
    for (int k = 0; k < KEYS_PER_BATCH; ++k) prefs.SetInt(KeyOf(k), iGeneration);
    prefs.SetString("name", NameOf(iGeneration));
    prefs.SetFloat("half", static_cast<float>(iGeneration) * 0.5f);
}

// Runs in the forked child and leaves through _exit, which skips the destructors and exit handlers
// copied from the test process. The codes 3, 4 and 5 stand for a failed open, a failed save and
// running out of time; the parent prints them.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& folder, int iReportFd) {
    Preferences prefs;
    if (!prefs.Open(folder)) ::_exit(3);
    // Continues from the stored number, so generations keep growing from round to round, as the
    // parent expects.
    int generation = prefs.GetInt("generation");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        WriteGeneration(prefs, ++generation);
        if (!prefs.Save()) ::_exit(4);
        const char saved = 1;
        // One byte reports each finished save. The parent does not drain the pipe, so its write
        // end is non-blocking: once full, the write fails and the loop goes on instead of hanging.
        [[maybe_unused]] const ssize_t ignored = ::write(iReportFd, &saved, 1);
    }
    ::_exit(5);
}

TEST(PreferencesCrashTest, AWriterKilledAtRandomLeavesOneWholeGeneration) {
    TempDir dir;
    {
        // This store is closed by the end of the scope, so no open connection is carried across
        // the fork.
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(dir.path()));
        WriteGeneration(prefs, 0);
        ASSERT_TRUE(prefs.Save());
    }
    std::mt19937 rng(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    int lastGeneration = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        // Kill only once this writer has saved at least once, then at a random moment of its loop.
        pollfd ready{fds[0], POLLIN, 0};
        // poll also returns 1 when the child has exited and its end of the pipe is closed, which
        // is why the parent closed its own copy; the WIFSIGNALED check below catches that case.
        ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the writer saved nothing within 10 s";
        ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, exit " << WEXITSTATUS(status);

        Preferences prefs;
        ASSERT_TRUE(prefs.Open(dir.path())) << prefs.lastError();
        const int generation = prefs.GetInt("generation", -1);
        // At least one save finished in this round, so the number must be strictly higher: after
        // 12, the writer's first save is already 13.
        EXPECT_GT(generation, lastGeneration) << "a saved generation was lost";
        for (int k = 0; k < KEYS_PER_BATCH; ++k)
            ASSERT_EQ(prefs.GetInt(KeyOf(k), -1), generation) << "key k" << k << " in round " << round;
        EXPECT_EQ(prefs.GetString("name"), NameOf(generation));
        EXPECT_FLOAT_EQ(prefs.GetFloat("half", -1), static_cast<float>(generation) * 0.5f);
        lastGeneration = generation;
    }
}

}  // namespace
