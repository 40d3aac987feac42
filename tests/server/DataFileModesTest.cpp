#include <sys/stat.h>

#include <cstdio>

#include "ServerTestSupport.h"
#include "server/AccountStore.h"

namespace vornith::server::test {
namespace {

namespace fs = std::filesystem;

// The common default, under which a file made without care is readable by every local user.
class DataFileModesTest : public ServerFixture {
protected:
    void SetUp() override { m_iUmask = ::umask(022); }
    void TearDown() override { ::umask(m_iUmask); }

    // "0600"; "missing" when there is no such file.
    static std::string ModeOf(const fs::path& kPath) {
        struct stat info {};
        if (::lstat(kPath.c_str(), &info) != 0) return "missing";
        char text[8];
        std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return text;
    }

    // The database and its write-ahead and shared-memory companions, which exist while it is open.
    static std::vector<fs::path> DatabaseFiles(const fs::path& kData) {
        const std::string db = (kData / AccountStore::DATABASE_FILE).string();
        return {db, db + "-wal", db + "-shm"};
    }

    mode_t m_iUmask = 0;
};

TEST_F(DataFileModesTest, AFreshDataFolderAndItsDatabaseAreTheOwnersOnly) {
    const fs::path data = m_kData.Path() / "home" / "server";
    StartServer(TestOptions(data));
    RawClient client(Port());
    ASSERT_TRUE(Login(client, "private1"));
    EXPECT_EQ(ModeOf(data), "0700");
    for (const fs::path& file : DatabaseFiles(data)) EXPECT_EQ(ModeOf(file), "0600") << file;
}

TEST_F(DataFileModesTest, FilesAnEarlierRunLeftReadableAreNarrowedWhenOpened) {
    const fs::path data = m_kData.Path() / "server";
    fs::create_directories(data);
    AccountStore earlier(data);
    for (const fs::path& file : DatabaseFiles(data)) {
        ASSERT_TRUE(fs::exists(file)) << file;
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    AccountStore later(data);
    for (const fs::path& file : DatabaseFiles(data)) EXPECT_EQ(ModeOf(file), "0600") << file;
}

}  // namespace
}  // namespace vornith::server::test
