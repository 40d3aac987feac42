/*
 * Draws the demo scene through the SDL backend and checks the result by its pixels and counters.
 * The fixture builds the scene, runs eight frames and keeps one screenshot; the picture tests then
 * look at places taken from a UI element's rect, from the camera's projection or at a fixed point,
 * with colour tolerances instead of exact matches. The full-scale test changes the scene scale and
 * so takes a screenshot of its own. The last two tests run further frames and expect no new
 * uploads, glyphs or heap allocations.
 */
#include <set>

#include "AllocationCounter.h"
#include "SdlBackendFixture.h"
#include "app/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

using namespace vornith::engine;
using vornith::app::BuildDemoScene;
using vornith::app::DemoScene;
using namespace vornith::test;

namespace {

class DemoSceneTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so this one has to
        // stop by itself before using the world.
        if (IsSkipped() || HasFatalFailure()) return;
        demo = BuildDemoScene(world);
        Frames(8);
        image = Screenshot();
        // The ground test reads a fixed pixel, which means something only at this size.
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);
    }
    // The projection of a world point, as the camera computes it for game code.
    Vector2 ScreenOf(Vector3 world) const {
        // The parameter hides the fixture's own world here; depth is dropped, as the tests need
        // only the pixel.
        const Vector3 s = demo.camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    DemoScene demo;
    sdl::RgbaImage image;
};

TEST_F(DemoSceneTest, PictureIsNotBlank) {
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3) {
            const Pixel p = At(image, x, y);
            // Each channel is cut to 32 levels and packed into 15 bits, so tiny differences seldom
            // count as new colours: (200, 100, 50) gives 25, 12 and 6, or 25990.
            colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
        }
    EXPECT_GT(colours.size(), 400u) << "a lit scene with a UI has many shades, not one flat colour";
}

TEST_F(DemoSceneTest, ButtonIsDrawnWhereItsRectSays) {
    const Rect r = ui::RectTransform::Of(demo.button->gameObject())->screenRect();
    ASSERT_GT(r.width, 100);
    ASSERT_GT(r.height, 40);
    const Color gold = ui::Theme::Default().primaryButton;
    // The label sits in the middle; its left and right margins are plain button colour.
    const int y = static_cast<int>(r.y + r.height / 2);
    for (float fx : {0.08f, 0.15f, 0.85f, 0.92f}) {
        const int x = static_cast<int>(r.x + r.width * fx);
        EXPECT_TRUE(Near(At(image, x, y), gold, 12)) << "button colour at " << x << "," << y;
    }
    // The tolerance is wider than for the button itself because this check wants no match:
    // anything even close to gold fails it.
    const int above = static_cast<int>(r.y) - 6;
    EXPECT_FALSE(Near(At(image, static_cast<int>(r.x + r.width / 2), above), gold, 40)) << "and not beyond its rect";
    // The label: dark text pixels in the middle of the button.
    const int dark = Count(image, static_cast<int>(r.x + r.width * 0.3f), static_cast<int>(r.y),
                           static_cast<int>(r.x + r.width * 0.7f), static_cast<int>(r.y + r.height),
                           [](Pixel p) { return p.r + p.g + p.b < 200; });
    EXPECT_GT(dark, 100);
}

TEST_F(DemoSceneTest, PanelBarAndSweepShowTheirColours) {
    const Rect fill = ui::RectTransform::Of(demo.barFill->gameObject())->screenRect();
    // Both samples lie in the same rect, at 30% and 90% of its width, so the bar's fill has to end
    // somewhere between them.
    const int y = static_cast<int>(fill.y + fill.height / 2);
    EXPECT_TRUE(Near(At(image, static_cast<int>(fill.x + fill.width * 0.3f), y), Color::FromHex("#5fd35f"), 12))
        << "filled part";
    EXPECT_TRUE(Near(At(image, static_cast<int>(fill.x + fill.width * 0.9f), y), Color::FromHex("#0d1118"), 24))
        << "empty part";

    // The sweep darkens a third of the icon, clockwise from the top.
    const Rect icon = ui::RectTransform::Of(demo.sweep->gameObject())->screenRect();
    const auto brightness = [&](float fx, float fy) {
        const Pixel p =
            At(image, static_cast<int>(icon.x + icon.width * fx), static_cast<int>(icon.y + icon.height * fy));
        return p.r + p.g + p.b;
    };
    // The points mirror each other about the icon's vertical middle. On a square icon (0.7, 0.3)
    // lies 45 degrees clockwise from the top, inside the 120 degrees of a third, and (0.3, 0.3)
    // lies at 315, outside it.
    EXPECT_LT(brightness(0.7f, 0.3f), brightness(0.3f, 0.3f) / 2)
        << "upper right is under the sweep, upper left is not";
}

TEST_F(DemoSceneTest, GroundFillsTheLowerMiddle) {
    const Pixel p = At(image, 640, 660);
    EXPECT_LT(std::abs(p.r - p.g), 24);
    EXPECT_LT(std::abs(p.g - p.b), 32);
    EXPECT_GT(p.r + p.g + p.b, 3 * 70) << "lit stone, not the dark background";
    EXPECT_LT(p.r + p.g + p.b, 3 * 220);
}

// The window has no depth buffer; drawn at full size without multisampling, the scene still has one of its own,
// so the outline's hull stays behind the robe it surrounds.
TEST_F(DemoSceneTest, AtFullScaleTheSceneKeepsItsDepth) {
    backend->SetSceneScale(1.0f);
    Frames(2);
    // The fixture's picture was taken before the scale changed, so it cannot serve here.
    const sdl::RgbaImage full = Screenshot();
    const Vector2 robe = ScreenOf(demo.outlined->transform().position());
    const Pixel p = At(full, static_cast<int>(robe.x), static_cast<int>(robe.y));
    EXPECT_GT(p.b, p.g + 40) << "the robe's blue, not the outline's green";
    const int green =
        Count(full, static_cast<int>(robe.x) - 80, static_cast<int>(robe.y) - 100, static_cast<int>(robe.x) + 80,
              static_cast<int>(robe.y) + 100, [](Pixel q) { return q.g > 180 && q.r < 150 && q.b < 170; });
    EXPECT_GT(green, 300) << "while the outline shows round it";
}

TEST_F(DemoSceneTest, OutlineParticlesAndLabelShowWhereTheCameraProjectsThem) {
    const Vector2 hero = ScreenOf(demo.outlined->transform().position());
    const int green =
        Count(image, static_cast<int>(hero.x) - 80, static_cast<int>(hero.y) - 100, static_cast<int>(hero.x) + 80,
              static_cast<int>(hero.y) + 100, [](Pixel p) { return p.g > 180 && p.r < 150 && p.b < 170; });
    EXPECT_GT(green, 300) << "outline and team ring around the hero";

    // With no particles alive the colour count below would fail without saying why.
    ASSERT_GT(demo.burst->particleCount(), 0);
    const Vector2 sparks = ScreenOf(demo.burst->transform().position());
    const int warm = Count(image, static_cast<int>(sparks.x) - 70, static_cast<int>(sparks.y) - 70,
                           static_cast<int>(sparks.x) + 70, static_cast<int>(sparks.y) + 70,
                           [](Pixel p) { return p.r > 200 && p.g > 110 && p.b < 140 && p.r > p.b + 80; });
    EXPECT_GT(warm, 15) << "sparks around the impact";

    const Vector2 label = ScreenOf(demo.label->transform().position());
    const int light =
        Count(image, static_cast<int>(label.x) - 60, static_cast<int>(label.y) - 20, static_cast<int>(label.x) + 60,
              static_cast<int>(label.y) + 20, [](Pixel p) { return p.r > 215 && p.g > 210 && p.b > 195; });
    EXPECT_GT(light, 40) << "the billboard label's letters";
}

TEST_F(DemoSceneTest, SteadyFramesUploadNoGeometryAndRenderNoGlyphsAgain) {
    // A copy, so the backend's later counting does not change the numbers compared against.
    const FrameStats before = backend->stats();
    int shapes = 0;
    // Count serves as the number of values in each enum. A round shape has one mesh per detail
    // level, any other just one: 2 round shapes out of 5 with 3 levels would make 2 * 3 + 3 = 9
    // uploads.
    for (int kind = 0; kind < static_cast<int>(PrimitiveMesh::Count); ++kind)
        shapes += IsRound(static_cast<PrimitiveMesh>(kind)) ? static_cast<int>(MeshDetail::Count) : 1;
    EXPECT_EQ(before.meshUploads, shapes) << "each primitive uploaded once per detail level";
    EXPECT_GT(before.glyphsRendered, 0);
    Frames(12);
    EXPECT_EQ(backend->stats().meshUploads, before.meshUploads);
    EXPECT_EQ(backend->stats().glyphsRendered, before.glyphsRendered) << "glyphs come from the atlas once rendered";
    EXPECT_EQ(backend->stats().frames, before.frames + 12);
}

TEST_F(DemoSceneTest, SteadyFramesAllocateNothing) {
    StartCountingAllocations();
    Frames(12);
    // Counting stops before any failure text is put together, so gtest's own allocations stay out
    // of the count.
    EXPECT_EQ(StopCountingAllocations(), 0u) << "drawing a steady scene and UI reuses its buffers";
}

}  // namespace
