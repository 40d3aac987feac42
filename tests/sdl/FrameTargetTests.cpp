/*
 * Checks the sample count and scene scale chosen from the graphics renderer's name, and the
 * arithmetic that turns a side and a scale into pixels. The functions are called with plain
 * values, so the tests open no window.
 */
#include <gtest/gtest.h>

#include "engine/backends/sdl/GlFrameTarget.h"

namespace {

// Software rasterisers draw without multisampling; graphics hardware keeps four samples.
TEST(FrameTargetTest, SoftwareRenderersDrawWithoutMultisampling) {
    struct Case {
        const char* szRenderer;
        int iSamples;
    };
    // The AMD name contains LLVM as well, so that word alone must not mark a software renderer. An
    // empty name is treated as hardware.
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
                          {"softpipe", 1},
                          {"Software Rasterizer", 1},
                          {"Google SwiftShader", 1},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
                          {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4},
                          {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", 4},
                          {"", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(vornith::engine::sdl::DefaultMultisample(c.szRenderer), c.iSamples) << c.szRenderer;
}

// Graphics hardware draws the scene at full size; a software rasteriser draws fewer pixels and stretches them.
TEST(FrameTargetTest, OnlySoftwareRenderersDrawTheSceneSmaller) {
    using vornith::engine::sdl::DefaultSceneScale;
    // Just the range is fixed, not the value, which leaves the scale free to be tuned.
    EXPECT_LT(DefaultSceneScale("llvmpipe (LLVM 15.0.6, 256 bits)"), 1.0f);
    EXPECT_GT(DefaultSceneScale("llvmpipe (LLVM 15.0.6, 256 bits)"), 0.0f);
    EXPECT_EQ(DefaultSceneScale("NVIDIA GeForce RTX 3060/PCIe/SSE2"), 1.0f);
    EXPECT_EQ(DefaultSceneScale(""), 1.0f);
}

TEST(FrameTargetTest, TheScaledSceneKeepsAtLeastOnePixelAndNeverOutgrowsTheFrame) {
    struct Case {
        int iSide;
        float fScale;
        int iScaled;
    };
    // Halves round up, 721 * 0.5 = 360.5 giving 361. The result is at least 1, even for a side of
    // 0 or a negative scale, and a scale of 2 leaves 800 as it is.
    const Case cases[] = {{1280, 1.0f, 1280}, {1280, 0.5f, 640}, {720, 0.75f, 540}, {721, 0.5f, 361},
                          {3, 0.01f, 1},      {0, 0.5f, 1},      {800, 2.0f, 800},  {800, -1.0f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(vornith::engine::sdl::ScaledSide(c.iSide, c.fScale), c.iScaled) << c.iSide << " at " << c.fScale;
}

}  // namespace
