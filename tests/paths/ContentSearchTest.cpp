/*
 * Checks which content folder the search settles on and what it says when there is none. Each test
 * gets its own small tree of real folders under the temporary directory, some holding config.json
 * and some not, and removes it afterwards. The table test runs one search per row and checks the
 * folder, the source of the last place tried and whether anything was found. The other test
 * compares the failure text, which lists the places in the order they are tried: flag,
 * environment, installed copy, source tree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "paths/ContentSearch.h"

namespace vornith::paths {
namespace {

namespace fs = std::filesystem;

// A file system with every kind of place the content can be: a folder named on the command line, one named by the
// environment, an installed prefix, a source tree with a build inside it, and a prefix installed inside that tree.
class ContentSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders.
        m_kRoot = fs::temp_directory_path() / ("vornith-paths-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_kRoot);
        for (const char* szFolder :
             {"flag", "env", "prefix/share/vornith/content", "tree/content", "tree/stage/share/vornith/content"}) {
            fs::create_directories(m_kRoot / szFolder);
            std::ofstream(m_kRoot / szFolder / "config.json") << "{}";
        }
        // These exist but lack the marker. No program file is created either: the searches get the
        // path of a vornith that is not on disk.
        for (const char* szFolder :
             {"no-marker", "prefix/bin", "tree/build/dev/src/app", "tree/stage/bin", "bare/bin"}) {
            fs::create_directories(m_kRoot / szFolder);
        }
    }
    void TearDown() override { fs::remove_all(m_kRoot); }

    // An empty text stays an empty path, which stands for a place not given; joined to the root it
    // would name the root itself.
    fs::path Path(const std::string& strRelative) const {
        return strRelative.empty() ? fs::path() : m_kRoot / strRelative;
    }

    fs::path m_kRoot;
};

struct LookupCase {
    const char* szName;
    const char* szNamed;
    const char* szEnvironment;
    const char* szExecutable;
    const char* szExpected;  // empty: nothing found
    // The source of the last place tried, so it is set for failed rows too: SourceTree, where the
    // search ends.
    ContentSource eExpectedSource;
};

TEST_F(ContentSearchTest, TheFirstPlaceHoldingTheMarkerWins) {
    const LookupCase CASES[] = {
        {"FlagBeatsEverything", "flag", "env", "prefix/bin/vornith", "flag", ContentSource::Flag},
        {"EnvironmentWithoutFlag", "", "env", "prefix/bin/vornith", "env", ContentSource::Environment},
        {"FlagWithoutMarkerFallsThrough", "no-marker", "env", "prefix/bin/vornith", "env", ContentSource::Environment},
        {"MissingFlagFolderFallsThrough", "gone", "", "prefix/bin/vornith", "prefix/share/vornith/content",
         ContentSource::Installed},
        {"InstalledBesideBin", "", "", "prefix/bin/vornith", "prefix/share/vornith/content", ContentSource::Installed},
        {"InstalledBeatsTheTreeAroundIt", "", "", "tree/stage/bin/vornith", "tree/stage/share/vornith/content",
         ContentSource::Installed},
        {"BuildInsideTheSourceTree", "", "no-marker", "tree/build/dev/src/app/vornith", "tree/content",
         ContentSource::SourceTree},
        {"NowhereAtAll", "no-marker", "no-marker", "bare/bin/vornith", "", ContentSource::SourceTree},
        {"ProgramUnknown", "", "", "", "", ContentSource::SourceTree},
    };
    for (const LookupCase& kCase : CASES) {
        SCOPED_TRACE(kCase.szName);
        const ContentSearch search =
            FindContent(Path(kCase.szNamed), Path(kCase.szEnvironment).string(), Path(kCase.szExecutable));
        EXPECT_EQ(search.Folder, Path(kCase.szExpected));
        ASSERT_FALSE(search.Tried.empty());
        EXPECT_EQ(search.Tried.back().Source, kCase.eExpectedSource);
        EXPECT_EQ(search.Found(), *kCase.szExpected != '\0');
    }
}

TEST_F(ContentSearchTest, TheFailureNamesEveryPlaceInOrder) {
    const ContentSearch search = FindContent(Path("no-marker"), "", Path("bare/bin/vornith"));
    ASSERT_FALSE(search.Found());
    const std::string root = m_kRoot.string();
    std::string expected =
        "Cannot find the game content (a folder holding config.json); looked in, in this order: "
        "--content " +
        root + "/no-marker; $VORNITH_CONTENT (not set); " + root + "/bare/share/vornith/content (installed); " + root +
        "/bare/bin/content, " + root + "/bare/content";
    // The climb goes on to the file system's root: for /tmp/x this adds /tmp/x/content and
    // /tmp/content, then stops at /, whose /content is added below. No folder on that way may hold
    // content/config.json, or the search would succeed.
    for (fs::path folder = m_kRoot; folder.has_relative_path(); folder = folder.parent_path()) {
        expected += ", " + (folder / "content").string();
    }
    expected += ", /content (source tree). Name the folder with --content DIR or VORNITH_CONTENT=DIR.";
    EXPECT_EQ(search.FailureMessage(), expected);

    EXPECT_NE(
        FindContent({}, "", {})
            .FailureMessage()
            .find("--content (not given); $VORNITH_CONTENT (not set); the installed copy (program folder unknown); "
                  "the source tree (program folder unknown)."),
        std::string::npos);
}

}  // namespace
}  // namespace vornith::paths
