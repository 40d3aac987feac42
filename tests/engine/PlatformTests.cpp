/*
 * Drives the platform service through its public calls: opening links, forcing reachability, and
 * passing on pause and quit. The fixture puts a recording spawner in place of the real one, so its
 * tests can read the exact argument list and launch no opener. The two spawn tests build their own
 * world, keep the built-in spawner and change only the opener's name, which takes them through
 * real process creation. There the world has to be stepped until the ended child is collected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() : platform(world.AddService<Platform>(world)) {
        platform.SetSpawner([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return pid_t{0};
        });
    }

    // Declared before platform, since members are initialised in this order and the constructor
    // takes the reference out of this world.
    World world;
    Platform& platform;
    std::vector<std::vector<std::string>> spawned;
};

TEST_F(PlatformTest, OpensOnlyWebAndMailLinksAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    // In the last case the length 25 covers 20 characters of address, the NUL and "tail"; without
    // it the string would end at the slash and the NUL would go untested.
    const std::vector<Case> cases = {
        {"https://example.org/vornith", true},
        {"HTTP://example.org", true},
        {"mailto:feedback@example.org?subject=Feedback%20for%20Vornith", true},
        {"https://example.org/a;b&c=$(reboot)`id`|x", true},  // shell characters are only characters here
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"whatsapp://send?text=hi", false},
        {"ftp://example.org", false},
        {"https:", false},
        {"mailto:", false},
        {"-h", false},
        {"", false},
        {"https://example.org/\nsecond line", false},
        {std::string("https://example.org/\0tail", 25), false},
    };
    for (const Case& c : cases) {
        spawned.clear();
        EXPECT_EQ(platform.OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            // ASSERT rather than EXPECT, because spawned[0] below needs an element to exist.
            ASSERT_EQ(spawned.size(), 1u) << c.url;
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url})) << "no shell, the link is argv[1]";
        } else {
            EXPECT_TRUE(spawned.empty()) << c.url;
        }
    }
}

TEST_F(PlatformTest, AFailedSpawnIsReported) {
    platform.SetSpawner([](const std::vector<std::string>&) { return pid_t{-1}; });
    EXPECT_FALSE(platform.OpenURL("https://example.org"));
}

TEST(PlatformSpawnTest, RealChildrenAreStartedAndReaped) {
    World world;
    Platform& platform = world.AddService<Platform>(world);
    platform.SetOpener("true");
    ASSERT_TRUE(platform.OpenURL("https://example.org"));
    // The child may have exited by now, yet it has to count until it is reaped.
    EXPECT_EQ(platform.RunningChildren(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform.RunningChildren() > 0 && std::chrono::steady_clock::now() < deadline) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(platform.RunningChildren(), 0u);
}

TEST(PlatformSpawnTest, AMissingOpenerIsAFailure) {
    World world;
    Platform& platform = world.AddService<Platform>(world);
    platform.SetOpener("vornith-no-such-opener");
    // The failed launch must be known before OpenURL returns, and must leave nothing in the count.
    EXPECT_FALSE(platform.OpenURL("https://example.org"));
    EXPECT_EQ(platform.RunningChildren(), 0u);
}

TEST_F(PlatformTest, ReachabilityCanBeForced) {
    platform.SetNetworkReachable(false);
    EXPECT_FALSE(platform.IsNetworkReachable());
    platform.SetNetworkReachable(true);
    EXPECT_TRUE(platform.IsNetworkReachable());
    platform.SetNetworkReachable(std::nullopt);
    platform.IsNetworkReachable();  // the system's answer, whatever it is here
}

TEST_F(PlatformTest, PauseListenersHearEachChangeOnce) {
    std::vector<bool> heard;
    const int id = platform.AddPauseListener([&](bool paused) { heard.push_back(paused); });
    platform.SetPaused(true);
    platform.SetPaused(true);
    platform.SetPaused(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    platform.RemovePauseListener(id);
    // The state still changes with no listener left: heard stays at 2 while isPaused turns true.
    platform.SetPaused(true);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(platform.isPaused());
}

TEST_F(PlatformTest, AListenerMayRemoveItself) {
    int calls = 0;
    // Declared ahead and captured by reference, because the lambda exists before AddPauseListener
    // returns the id; a copy would hold 0.
    int id = 0;
    id = platform.AddPauseListener([&](bool) {
        ++calls;
        platform.RemovePauseListener(id);
    });
    platform.SetPaused(true);
    platform.SetPaused(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlatformTest, QuitEndsTheLoopAndQuitListenersHearItOnce) {
    int heard = 0;
    platform.AddQuitListener([&] { ++heard; });
    EXPECT_FALSE(world.quitRequested());
    platform.Quit();
    EXPECT_TRUE(world.quitRequested());
    platform.NotifyQuitting();
    platform.NotifyQuitting();
    EXPECT_EQ(heard, 1);
}

}  // namespace
