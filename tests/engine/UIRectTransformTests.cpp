/*
 * Checks how anchors, pivot, offsets and scale turn into rectangles, both in canvas units (y up)
 * and in window pixels (y down). Tests build widgets under the canvas root or a panel, change
 * fields directly, and read the rectangles back with no update call in between, so these values
 * have to be current on every read. The window starts at 1920x1080, where one unit is one pixel;
 * tests that resize it multiply by the canvas scale factor and flip y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestWorld.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UITest;

namespace {

// The default slack absorbs float rounding, which grows when a rectangle passes through a scale
// such as 2/3.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class RectTransformTest : public UITest {
protected:
    RectTransform* Widget(GameObject& parent, std::string name) { return RectTransform::Of(MakeImage(parent, std::move(name), Color::white())->gameObject()); }
};

// A 200x100 badge pinned 20 units from the top-right corner, and one at the centre, on windows of three shapes.
TEST_F(RectTransformTest, ReferenceResolutionScalesAnchoredWidgetsToTheWindow) {
    // match weighs the two window ratios: 0 takes the width ratio, 1 the height ratio, and 0.5
    // their geometric mean. For 1024x768 these are 0.533, 0.711 and 0.616. At 1280x720 both ratios
    // are 2/3, so match makes no difference.
    struct Case {
        int width, height;
        float match;
        float expectedScale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {1280, 720, 0.5f, 2.0f / 3.0f},
        {1280, 720, 0.0f, 2.0f / 3.0f},
        {1024, 768, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f))},
        {1024, 768, 0.0f, 1024.0f / 1920.0f},
        {1024, 768, 1.0f, 768.0f / 1080.0f},
    };
    RectTransform* badge = Widget(root(), "Badge");
    badge->Place({1, 1}, {-20, -20}, {200, 100});
    RectTransform* centre = Widget(root(), "Centre");
    centre->Place({0.5f, 0.5f}, {0, 0}, {300, 300});

    for (const Case& c : cases) {
        // Names the window and match value in a failure, since all cases share the same
        // assertions.
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        screen.width = c.width;
        screen.height = c.height;
        canvas->matchWidthOrHeight = c.match;
        const float k = c.expectedScale;
        EXPECT_NEAR(canvas->scaleFactor(), k, 1e-4f);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // The canvas measures the window divided by the scale: 1280x720 at 2/3 is still 1920x1080
        // units.
        EXPECT_NEAR(canvas->size().x, w / k, 0.05f);
        EXPECT_NEAR(canvas->size().y, h / k, 0.05f);
        // Pixel rect: 20 units from the right and top edges of the window, 200x100 units big.
        ExpectRect(badge->screenRect(), {w - 220 * k, 20 * k, 200 * k, 100 * k});
        // The half size scales along with the widget, so it stays centred: at 1280x720 the left
        // edge is 640 - 150 * 2/3 = 540.
        ExpectRect(centre->screenRect(), {w / 2 - 150 * k, h / 2 - 150 * k, 300 * k, 300 * k});
    }
}

TEST_F(RectTransformTest, StretchedAnchorsKeepTheirInsetsFromTheParentEdges) {
    Image* panel = MakePanel(root(), "Panel");  // 800x600 at the centre
    RectTransform* inner = Widget(panel->gameObject(), "Inner");
    // The insets are left, bottom, right and top. Width is 800 - 10 - 30 = 760 and height 600 - 20
    // - 40 = 540.
    inner->Stretch(10, 20, 30, 40);
    // Panel spans x 560..1360, y 240..840 (canvas units, y up).
    ExpectRect(inner->canvasRect(), {570, 260, 760, 540});
    EXPECT_EQ(inner->offsetMin(), (Vector2{10, 20}));
    // offsetMax is measured from the upper-right anchor, so insets on those sides come out
    // negative.
    EXPECT_EQ(inner->offsetMax(), (Vector2{-30, -40}));

    // Growing the parent moves the far edges, the insets stay.
    RectTransform::Of(panel->gameObject())->sizeDelta = {1000, 700};
    // The panel grows about its centre to x 460..1460 and y 190..890, hence 460 + 10 and 190 + 20
    // for the near corner.
    ExpectRect(inner->canvasRect(), {470, 210, 960, 640});

    screen.width = 1280;
    screen.height = 720;
    const float k = 2.0f / 3.0f;
    // Screen y counts down from the top edge of the rectangle: it is at 210 + 640 = 850 units, 230
    // below the canvas top, so 230 * 2/3 pixels.
    ExpectRect(inner->screenRect(), {470 * k, (1080 - 850) * k, 960 * k, 640 * k});
}

TEST_F(RectTransformTest, PivotDecidesWhichPointSitsOnTheAnchor) {
    // The anchor is the canvas centre (960, 540), and the corner is the anchor minus pivot times
    // size. Pivot (1, 1) gives 960 - 100 = 860 and 540 - 50 = 490.
    struct Case {
        Vector2 pivot;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0}, {960, 540, 100, 50}},
        {{1, 1}, {860, 490, 100, 50}},
        {{0.5f, 0.5f}, {910, 515, 100, 50}},
        {{0.5f, 0}, {910, 540, 100, 50}},
    };
    RectTransform* rt = Widget(root(), "W");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pivot.x) + "," + std::to_string(c.pivot.y));
        // One widget serves all cases, so each round writes every field that decides the rectangle
        // and inherits nothing from the round before.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = c.pivot;
        rt->anchoredPosition = {};
        rt->sizeDelta = {100, 50};
        ExpectRect(rt->canvasRect(), c.expected);
    }
}

TEST_F(RectTransformTest, OffsetSettersKeepTheOtherCorner) {
    RectTransform* rt = Widget(root(), "W");
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // An uneven pivot makes the test strict: moving one corner changes both size and anchored
    // position, and a wrong pivot share would shift the opposite corner.
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsetMin({5, 6});
    rt->SetOffsetMax({-7, -8});
    EXPECT_EQ(rt->offsetMin(), (Vector2{5, 6}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-7, -8}));
    ExpectRect(rt->canvasRect(), {5, 6, 1920 - 12, 1080 - 14});
}

TEST_F(RectTransformTest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
    RectTransform* parent = Widget(root(), "Parent");
    parent->Place({0.5f, 0.5f}, {}, {400, 200});
    RectTransform* child = Widget(parent->gameObject(), "Child");
    child->Place({1, 1}, {}, {100, 100});  // top-right corner of the parent, inside it
    parent->gameObject().transform().localScale = {0.5f, 0.5f, 1};
    // The unscaled parent spans x 760..1160 and y 440..640; halving the distances from its central
    // pivot gives 860..1060 and 490..590.
    ExpectRect(parent->canvasRect(), {860, 490, 200, 100});
    // The child's corner lies 100 right of the parent's pivot and level with it. Halved, that is
    // 960 + 50 = 1010 at y 540.
    ExpectRect(child->canvasRect(), {1010, 540, 50, 50});
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotUnderAScreenPoint) {
    screen.width = 1280;
    screen.height = 720;
    Image* panel = MakePanel(root(), "Panel");
    RectTransform::Of(panel->gameObject())->anchoredPosition = {100, -50};
    RectTransform* label = Widget(panel->gameObject(), "Label");
    label->Place({0, 1}, {}, {120, 40});
    // Set after Place, so the point to be moved is the middle of the bottom edge and not the
    // corner used for placing.
    label->pivot = {0.5f, 0};
    label->SetScreenPosition({300, 200});
    const Rect r = label->screenRect();
    EXPECT_NEAR(r.x + r.width * 0.5f, 300, 0.01f);
    EXPECT_NEAR(r.y + r.height, 200, 0.01f);  // pivot at the bottom edge, y down
    // Local coordinates have their origin at the pivot, so the point just used for positioning
    // maps back to zero.
    const Vector2 local = label->ScreenToLocal({300, 200});
    EXPECT_NEAR(local.x, 0, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsWorksOnStretchedAxes) {
    Image* panel = MakePanel(root(), "Panel");
    RectTransform* bar = Widget(panel->gameObject(), "Bar");
    bar->Stretch(0, 0, 0, 0);
    // With anchors at the panel's edges the size is the panel's plus sizeDelta, so a width of 300
    // has to be stored as 300 - 800 = -500.
    bar->SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    bar->SetSizeWithCurrentAnchors(Axis::Vertical, 50);
    EXPECT_NEAR(bar->rect().width, 300, 0.01f);
    EXPECT_NEAR(bar->rect().height, 50, 0.01f);
}

TEST_F(RectTransformTest, ObjectsOutsideACanvasHaveNoCanvas) {
    GameObject* loose = world.scene().CreateGameObject("Loose");
    RectTransform& rt = RectTransform::Require(*loose);
    EXPECT_EQ(rt.canvas(), nullptr);
    // Compares addresses: a second Require on the same object must not add another component.
    EXPECT_EQ(&RectTransform::Require(*loose), &rt) << "Require reuses the existing one";
    EXPECT_EQ(RectTransform::Of(*Widget(root(), "W")->gameObject().parent())->ownCanvas(), canvas);
}

}  // namespace
