/*
 * Draws quads and point sprites through a QuadBatch on a live GL context and checks them by the
 * pixels read back and by the number of draw calls. The fixture sets up its texture, framebuffer
 * and view for each test on top of the backend's context. Drawn then takes the batch through its
 * whole cycle of Mark, Upload, Draw and Clear and returns the bytes. One test compares a sprite
 * drawn both ways, the other checks how kinds and marks split the batch into runs.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SdlBackendFixture.h"
#include "engine/backends/sdl/QuadBatch.h"

using namespace vornith::engine;
using namespace vornith::test;

namespace {

constexpr int SIDE = 96;

// A quad batch on the backend's context, drawing into a small target of its own through a view where one world
// unit is one pixel, with a texture whose red grows to the right and green downwards on unit 0.
class QuadBatchTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp only returns from that function, so without
        // this check the GL calls below would run with no context.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(batch.Init(error)) << error;
        std::vector<uint8_t> texels;
        // Texel x has red 32x + 16, from 16 to 240, and green follows y the same way, so a shifted
        // or flipped texture corner changes the bytes read back.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texels.insert(texels.end(),
                              {static_cast<uint8_t>(x * 32 + 16), static_cast<uint8_t>(y * 32 + 16), 96, 255});
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; without this
        // line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, SIDE, SIDE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // Maps world 0 to 96 onto clip space -1 to 1: x = 48 gives 48 * 2 / 96 - 1 = 0, the middle
        // of the target.
        view.at(0, 0) = view.at(1, 1) = 2.0f / SIDE;
        view.at(0, 3) = view.at(1, 3) = -1.0f;
    }
    void TearDown() override {
        // The names are still 0 when SetUp stopped early, so on a skipped test no GL function is
        // called here.
        if (fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
        }
        if (color) glDeleteRenderbuffers(1, &color);
        if (texture) glDeleteTextures(1, &texture);
        SdlBackendTest::TearDown();
    }
    // RGBA of every pixel after drawing what the batch holds.
    std::vector<uint8_t> Drawn() {
        // Sets its state again on every call, so nothing the backend or an earlier draw left
        // behind reaches the pixels. Blending is off and the target is cleared to 0, so a byte
        // above 0 can only come from the batch.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, SIDE, SIDE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        const size_t end = batch.Mark();
        batch.Upload();
        batch.Draw(view, 1.0f, 0, end);
        std::vector<uint8_t> pixels(static_cast<size_t>(SIDE) * SIDE * 4);
        glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        batch.Clear();
        return pixels;
    }

    // A member of the derived fixture, so it is destroyed before the world and the backend that
    // the base holds.
    sdl::QuadBatch batch;
    Matrix4x4 view;
    GLuint texture = 0, color = 0, fbo = 0;
};

// The point stands in for the quad only if it has the quad's size, place, texture corner and colour.
TEST_F(QuadBatchTest, APointCoversThePixelsOfItsQuadWithTheSameTexels) {
    struct Case {
        Vector3 kCenter;
        float fSize;
        bool bAdditive;
    };
    const Case cases[] = {{{48, 48, 0}, 40, false},
                          {{20.3f, 61.7f, 0}, 17.4f, false},
                          {{70, 30, 0}, 6.5f, true},
                          {{33, 40, 0}, 3, false}};
    const Color tint(1.0f, 0.8f, 0.6f, 0.75f);
    for (const Case& c : cases) {
        const float h = c.fSize * 0.5f;
        // Top left, top right, bottom right, bottom left, with y upwards: size 40 about 48 spans
        // 28 to 68. The 17.4 case spans 11.6 to 29.0 in x, so its left edge falls between pixels.
        const Vector3 corners[4] = {c.kCenter + Vector3(-h, h, 0), c.kCenter + Vector3(h, h, 0),
                                    c.kCenter + Vector3(h, -h, 0), c.kCenter + Vector3(-h, -h, 0)};
        batch.Add(corners, 0.25f, 0.125f, 0.75f, 0.875f, tint, sdl::QuadBatch::Fill::Sprite, c.bAdditive);
        const std::vector<uint8_t> quad = Drawn();
        batch.AddPoint(c.kCenter, c.fSize, 0.25f, 0.125f, 0.75f, 0.875f, tint, c.bAdditive);
        const std::vector<uint8_t> point = Drawn();
        int covered = 0, apart = 0;
        // Every fourth byte from 0 is red, so covered counts pixels, while apart counts single
        // channels that differ by more than 2, which leaves room for rounding.
        for (size_t i = 0; i < quad.size(); ++i) {
            if (i % 4 == 0 && quad[i] > 0) ++covered;
            if (std::abs(quad[i] - point[i]) > 2) ++apart;
        }
        // Size 40 covers about 1600 pixels and more than 800 must show; otherwise two blank
        // pictures would agree and pass.
        EXPECT_GT(covered, static_cast<int>(c.fSize * c.fSize * 0.5f)) << "the quad shows, size " << c.fSize;
        EXPECT_EQ(apart, 0) << "point and quad differ at size " << c.fSize << " about " << c.kCenter.x << ","
                            << c.kCenter.y;
    }
}

TEST_F(QuadBatchTest, RunsDrawInTheOrderAddedAndMarksCutThem) {
    const Vector3 corners[4] = {{10, 30, 0}, {30, 30, 0}, {30, 10, 0}, {10, 10, 0}};
    const size_t start = batch.Mark();
    batch.Add(corners, 0, 0, 1, 1, Color::white(), sdl::QuadBatch::Fill::Solid, false);
    batch.AddPoint({50, 50, 0}, 8, 0, 0, 1, 1, Color::white(), false);
    batch.AddPoint({60, 50, 0}, 8, 0, 0, 1, 1, Color::white(), false);
    const size_t middle = batch.Mark();
    batch.AddPoint({70, 50, 0}, 8, 0, 0, 1, 1, Color::white(), false);
    batch.Add(corners, 0, 0, 1, 1, Color::white(), sdl::QuadBatch::Fill::Solid, false);
    const size_t end = batch.Mark();
    // Marks count runs, not shapes: three shapes lie between start and middle, but the two points
    // share a run.
    EXPECT_EQ(middle - start, 2u) << "a quad, then both points in one run";
    EXPECT_EQ(end - middle, 2u) << "the mark keeps the next point out of the run before it";
    batch.Upload();
    batch.Draw(view, 1.0f, start, end);
    // Each run costs one draw call: quad, two points, one point, quad. The 2 after the second Draw
    // shows that the count is for the latest Draw and does not add up.
    EXPECT_EQ(batch.drawCalls(), 4);
    batch.Draw(view, 1.0f, middle, end);
    EXPECT_EQ(batch.drawCalls(), 2);
}

}  // namespace
