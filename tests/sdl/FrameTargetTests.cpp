#include <gtest/gtest.h>

#include "engine/backends/sdl/GlFrameTarget.h"

namespace {

// Software rasterisers draw without multisampling; graphics hardware keeps four samples.
TEST(FrameTargetTest, SoftwareRenderersDrawWithoutMultisampling) {
    struct Case {
        const char* szRenderer;
        int iSamples;
    };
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

}  // namespace
