/*
 * Runs the null backend inside a World: one test checks the screen size it sets up and the refused
 * screenshot, the other its frame pacing.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/Screen.h"
#include "engine/backends/null/NullBackend.h"

using namespace vornith::engine;

namespace {

TEST(NullBackendTest, KeepsTheConfiguredScreenAndDrawsNothing) {
    World world;
    Screen& screen = world.AddService<Screen>();
    NullBackend& backend = world.AddService<NullBackend>(0);
    BackendOptions options;
    options.width = 800;
    options.height = 600;
    ASSERT_TRUE(backend.Start(world, options));
    world.Step();
    EXPECT_EQ(screen.width, 800);
    EXPECT_EQ(screen.height, 600);
    EXPECT_FALSE(backend.SaveScreenshot("/tmp/never-written.png"));
    EXPECT_STREQ(backend.Name(), "null");
    backend.Shutdown();
    // The second call checks that shutting down twice is harmless.
    backend.Shutdown();
}

// Only a lower bound: a loaded machine makes frames slower, never faster.
TEST(NullBackendTest, PacesFramesToItsRateCap) {
    World world;
    world.AddService<Screen>();
    NullBackend& backend = world.AddService<NullBackend>(50);
    ASSERT_TRUE(backend.Start(world, BackendOptions{}));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) world.Step();
    // At 50 frames per second a frame lasts 20 ms, so ten take 200 ms. The bound of 180 ms covers
    // nine, which leaves room for a first frame that does not wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));
}

}  // namespace
