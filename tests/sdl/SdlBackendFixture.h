/*
 * Runs a world with the SDL backend against a private X server, so that tests can step real frames
 * and look at the pixels. SetUp starts the display, adds the services to the world and then starts
 * the backend; tests call Frames and read the result through Screenshot, At, Near and Count. Where
 * no X server can be started the test is skipped, and a derived fixture has to check for that
 * before its own setup goes on.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../engine/TempDir.h"
#include "LeakChecks.h"
#include "XvfbDisplay.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace vornith::test {

// A world with the desktop backend on a private Xvfb display, a fixed 60 Hz clock and no frame cap.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb.Start())
            GTEST_SKIP() << "No X server can be started here, so the window tests do not run: " << xvfb.reason();
        KeepGraphicsDriverLoaded();
        world.time().UseManualClock(1.0f / 60.0f);
        world.AddService<engine::Screen>();
        world.AddService<engine::RenderRegistry>();
        input = &world.AddService<engine::Input>(world);
        world.AddService<engine::ui::EventSystem>(world);
        platform = &world.AddService<engine::Platform>(world);
        backend = &world.AddService<engine::SdlBackend>();
        // With no cap here and vsync off below, Frames does not wait on a display rate.
        backend->SetFrameRateLimit(0);
        engine::BackendOptions options;
        options.vsync = false;
        ASSERT_TRUE(backend->Start(world, options))
            << "the backend must start on a working X display " << xvfb.display();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }

    // Needs a frame to have been drawn, as SaveScreenshot fails before that. A failure is recorded
    // but does not stop the test, which then gets whatever ReadPng left in the image. Each call
    // reuses the same file.
    engine::sdl::RgbaImage Screenshot() {
        const std::string path = (folder.path() / "frame.png").string();
        engine::sdl::RgbaImage image;
        std::string error;
        EXPECT_TRUE(backend->SaveScreenshot(path));
        EXPECT_TRUE(engine::sdl::ReadPng(path, image, error)) << error;
        return image;
    }

    // Declared first: the display outlives the world and its window.
    XvfbDisplay xvfb;
    TempDir folder;
    engine::World world;
    // Set in SetUp and null on a skipped test; they point at services that live in the world.
    engine::Input* input = nullptr;
    engine::Platform* platform = nullptr;
    engine::SdlBackend* backend = nullptr;
};

struct Pixel {
    int r, g, b;
};

// Rows are packed without padding: pixel (2, 1) of a picture 3 wide starts at byte (1 * 3 + 2) * 4
// = 20. x and y must lie inside the picture.
inline Pixel At(const engine::sdl::RgbaImage& image, int x, int y) {
    const uint8_t* p =
        &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

// Colour channels from 0 to 1 are scaled to 255 and cut to whole numbers, so 0.5 is compared as
// 127. Alpha plays no part.
inline bool Near(Pixel p, engine::Color c, int tolerance) {
    return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance &&
           std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}

// Pixels in a rectangle (clamped to the picture) that pass the test.
template <class Test>
int Count(const engine::sdl::RgbaImage& image, int x0, int y0, int x1, int y1, Test test) {
    // x1 and y1 are exclusive, and a rectangle wholly outside the picture gives 0.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            if (test(At(image, x, y))) ++n;
    return n;
}

}  // namespace vornith::test
