/*
 * Checks in two stages how the server flags decide whether the network counts as reachable. The
 * table tests run the choice alone, from flags to host to the loopback decision. The fixture
 * builds the whole game on a platform that reports no network and looks at whether the build
 * changed that.
 */
#include "app/ServerChoice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/EngineServices.h"
#include "app/GameBootstrap.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "net/GameClient.h"

namespace vornith::app {
namespace {

namespace fs = std::filesystem;

// An empty expected host stands for flags that yield no server.
struct ChoiceCase {
    const char* szName;
    const char* szServer;
    const char* szHost;
    const char* szExpectedHost;
    bool bForced;
};

// Loopback servers: reachability forced on. Any other host: left to the platform.
constexpr ChoiceCase CASES[] = {
    {"DefaultIsTheEmbeddedLiveServer", "", "", "127.0.0.1", true},
    {"LocalIsAlwaysLoopback", "Local", "", "127.0.0.1", true},
    {"LiveMovedAway", "Live", "192.0.2.7", "192.0.2.7", false},
    {"LiveNamedLoopback", "Live", "localhost", "localhost", true},
    {"DevelopmentOnThisMachine", "Development", "::1", "::1", true},
    {"DevelopmentElsewhere", "Development", "play.example.org", "play.example.org", false},
    {"DevelopmentWithoutHost", "Development", "", "", false},
    {"UnknownServer", "Nowhere", "127.0.0.1", "", false},
};

TEST(ServerChoiceTest, TheFlagsChooseTheHostAndTheHostDecides) {
    for (const ChoiceCase& kCase : CASES) {
        SCOPED_TRACE(kCase.szName);
        AppOptions options;
        options.server = kCase.szServer;
        options.host = kCase.szHost;
        SessionSettings session;
        // ChooseServer fills the session that GetServerHost then reads, so the host is asked for
        // only after it succeeds. A refusal becomes an empty host, which must not be forced
        // reachable either.
        const std::string host =
            ChooseServer(options, session) ? GameClient::GetServerHost(session.Connection, session.Server) : "";
        EXPECT_EQ(host, kCase.szExpectedHost);
        EXPECT_EQ(ForcesNetworkReachable(host), kCase.bForced);
    }
}

// The game built the way main() builds it, on a platform that reports the network down.
class BootstrapReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test runs at the same time out of each other's
        // directories.
        m_kProfile = fs::temp_directory_path() / ("vornith-app-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left files here.
        fs::remove_all(m_kProfile);
        fs::create_directories(m_kProfile);
    }
    void TearDown() override { fs::remove_all(m_kProfile); }

    // Whether the platform says the network is there once the game is built for these flags.
    bool ReachableAfterBuild(const char* szServer, const char* szHost) {
        AppOptions options;
        options.headless = true;
        options.server = szServer;
        options.host = szHost;
        options.content = VORNITH_CONTENT_DIR;
        // Declared before the game, so the game is destroyed first and the world is still there
        // while it goes.
        engine::World world;
        engine::Backend& backend = CreateEngineServices(world, options);
        auto& platform = world.GetService<engine::Platform>();
        // Set before the build, so a true answer at the end can come only from the build itself.
        platform.SetNetworkReachable(false);
        // The preferences are opened on the same profile directory that the build is given next.
        EXPECT_TRUE(world.GetService<engine::Preferences>().Open(m_kProfile));
        GameBootstrap game;
        EXPECT_TRUE(game.Build(world, backend, options, m_kProfile.string()));
        // Headless, the start-up work is done before the first frame, with no loading screen.
        EXPECT_NE(world.scene().Find("GameManager"), nullptr);
        EXPECT_EQ(world.scene().Find("PreloaderCanvas"), nullptr);
        // Read while the world is alive, since the platform belongs to it. The next call starts
        // from a fresh world but the same profile directory.
        return platform.IsNetworkReachable();
    }

    fs::path m_kProfile;
};

TEST_F(BootstrapReachabilityTest, OnlyALoopbackServerOverridesThePlatform) {
    EXPECT_FALSE(ReachableAfterBuild("Development", "192.0.2.7")) << "a remote server is left to the platform";
    EXPECT_FALSE(ReachableAfterBuild("Live", "192.0.2.7"));
    EXPECT_TRUE(ReachableAfterBuild("", "")) << "the embedded Live server is on loopback";
    EXPECT_TRUE(ReachableAfterBuild("LocalSBS", "127.0.0.1"));
}

}  // namespace
}  // namespace vornith::app
