/*
 * Checks where layout groups, the grid and the content size fitter put the children of one fixed
 * container, and how large they make them. A test adds a layout component to the container, sets
 * its fields, creates children, forces a canvas update and compares the resulting rectangles or
 * sizes in canvas units, y up. Rectangles follow a changed field only after such an update, so a
 * change midway needs another one before the next comparison. Expected numbers are worked out from
 * the container's edges, x 100 to 400 and y 100 to 500.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestWorld.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UITest;

namespace {

// Compares each field with a slack of 0.01, since positions come out of float arithmetic; a
// failure then names the one edge or size that is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// A 300x400 container with its lower-left corner at (100, 100) on the canvas: top edge at y 500.
class LayoutTest : public UITest {
protected:
    LayoutTest() {
        container = MakeRect(root(), "Box");
        container->Place({0, 0}, {100, 100}, {300, 400});
    }
    // The size goes in through sizeDelta, which a group keeps on an axis it does not control. On a
    // controlled axis the group sets the size itself, so a child made 50 tall can end up 250 tall.
    RectTransform* Child(const std::string& name, Vector2 size) {
        Image* image = MakeImage(container->gameObject(), name, Color::white());
        RectTransform* rt = RectTransform::Of(image->gameObject());
        rt->sizeDelta = size;
        return rt;
    }
    // Pushes the layout through at once, without stepping a frame. Call it after the last change
    // to groups or children and before reading a canvasRect.
    void Layout() { Canvas::ForceUpdateCanvases(world); }
    RectTransform* container;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    auto* group = container->gameObject().AddComponent<VerticalLayoutGroup>();
    // Left and right come first, then top and bottom. A's lower edge is 500 - 20 - 50 = 430, B's
    // is 430 - 5 - 30 = 395 and C's is 395 - 5 - 40 = 350.
    group->padding = {10, 10, 20, 20};
    group->spacing = 5;
    RectTransform* a = Child("A", {100, 50});
    RectTransform* b = Child("B", {120, 30});
    RectTransform* c = Child("C", {80, 40});
    Layout();
    ExpectRect(a->canvasRect(), {110, 430, 100, 50});
    ExpectRect(b->canvasRect(), {110, 395, 120, 30});
    ExpectRect(c->canvasRect(), {110, 350, 80, 40});

    group->childAlignment = TextAnchor::MiddleCenter;
    Layout();
    // Block of 50+30+40+10 = 130 centred in the inner 360 height; each child centred in the inner width.
    ExpectRect(a->canvasRect(), {200, 100 + 20 + 115 + 80, 100, 50});
    // The block leaves 360 - 130 = 230 free, half of it below, so C rests at 235. A lies 80
    // higher, past C's 40, B's 30 and two gaps of 5.
    ExpectRect(c->canvasRect(), {210, 100 + 20 + 115, 80, 40});
}

TEST_F(LayoutTest, ControlledAndExpandedChildrenShareTheSpace) {
    auto* group = container->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = group->childForceExpandHeight = true;
    RectTransform* a = Child("A", {100, 50});
    RectTransform* b = Child("B", {100, 50});
    // The group controls the height, so this preference replaces A's 50. Each child gets 150 of
    // the free space: A ends at 100 + 150 = 250 and B at 0 + 150.
    a->gameObject().AddComponent<LayoutElement>()->preferredHeight = 100;
    Layout();
    // A prefers 100, B (a plain rectangle) nothing: the free 300 is shared equally; full width.
    ExpectRect(a->canvasRect(), {100, 250, 300, 250});
    ExpectRect(b->canvasRect(), {100, 100, 300, 150});
    SCOPED_TRACE("stable over passes");
    // The second pass starts from sizes the first one wrote. A group that took those for preferred
    // sizes would drift here.
    Layout();
    ExpectRect(b->canvasRect(), {100, 100, 300, 150});
}

TEST_F(LayoutTest, HorizontalGroupLinesChildrenUpFromTheLeft) {
    auto* group = container->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {5, 0, 0, 0};
    group->spacing = 10;
    group->childAlignment = TextAnchor::LowerLeft;
    RectTransform* a = Child("A", {50, 60});
    RectTransform* b = Child("B", {70, 20});
    Layout();
    ExpectRect(a->canvasRect(), {105, 100, 50, 60});
    // B starts after the left padding, A and one gap: 100 + 5 + 50 + 10 = 165. Both bottoms rest
    // at y 100 although the heights differ.
    ExpectRect(b->canvasRect(), {165, 100, 70, 20});
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    container->gameObject().AddComponent<VerticalLayoutGroup>();
    RectTransform* hidden = Child("Hidden", {100, 50});
    RectTransform* badge = Child("Badge", {20, 20});
    badge->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    // The group leaves this placement alone: the right edge is 400 - 5 and the top 500 - 5, which
    // puts the lower-left corner at (375, 475).
    badge->Place({1, 1}, {-5, -5}, {20, 20});
    RectTransform* shown = Child("Shown", {100, 50});
    hidden->gameObject().SetActive(false);
    Layout();
    ExpectRect(shown->canvasRect(), {100, 450, 100, 50});
    ExpectRect(badge->canvasRect(), {375, 475, 20, 20});
}

TEST_F(LayoutTest, GridFillsRowsOfEqualCells) {
    auto* grid = container->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = Child(std::string("C").append(std::to_string(i)), {10, 10});
    Layout();
    ExpectRect(cells[0]->canvasRect(), {100, 420, 100, 80});
    ExpectRect(cells[1]->canvasRect(), {210, 420, 100, 80});
    // Cell 4 opens the third row, so its lower edge is 500 - 80 - 2 * (80 + 10) = 240. The cell
    // size replaces the 10x10 the children were made with.
    ExpectRect(cells[4]->canvasRect(), {100, 240, 100, 80});

    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    EXPECT_EQ(grid->Columns(5, 300), 2) << "(300 + 10) / 110";
    EXPECT_EQ(grid->Columns(5, 330), 3);
    EXPECT_EQ(grid->Columns(2, 1000), 2) << "never more columns than children";
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    // constraintCount is still 2 but now counts rows; 5 cells in 2 rows need 3 columns, rounded
    // up.
    EXPECT_EQ(grid->Columns(5, 300), 3);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsRows) {
    auto* group = container->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 4;
    auto* fitter = container->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 6; ++i) Child("Row" + std::to_string(i), {300, 100});
    Layout();
    EXPECT_NEAR(container->rect().height, 6 * 100 + 5 * 4 + 20, 0.01f);
    EXPECT_NEAR(container->rect().width, 300, 0.01f) << "the unfitted axis is left alone";
}

TEST_F(LayoutTest, WrappedTextRowsGetTheirMeasuredHeight) {
    auto* group = container->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandWidth = true;
    auto addLine = [&](const std::string& name, const std::string& text) {
        Text* label = MakeText(container->gameObject(), name, text);
        return RectTransform::Of(label->gameObject());
    };
    RectTransform* shortLine = addLine("Short", "Hi");
    RectTransform* longLine = addLine("Long", std::string(40, 'w') + " " + std::string(40, 'w'));
    Layout();
    EXPECT_NEAR(shortLine->rect().width, 300, 0.01f);
    // A second line about doubles the height, so a factor of 1.5 proves the wrap without tying the
    // test to exact font metrics.
    EXPECT_GT(longLine->rect().height, shortLine->rect().height * 1.5f) << "wraps onto more lines";
}

}  // namespace
