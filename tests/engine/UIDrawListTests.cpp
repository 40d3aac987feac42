/*
 * Checks the flat list of draw items made from a UI world: which objects appear, in what order,
 * and with what rectangle, colour, clip, rotation and text. Tests set up widgets, build the list
 * and look items up by their source object. Boxes are placed with y pointing up from the parent's
 * lower left corner, while items are in screen pixels with y pointing down, so expected positions
 * may need flipping against the screen height. The list is shared by all builds within a test,
 * which limits how long an item pointer stays usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UITest;

namespace {

class DrawListTest : public UITest {
protected:
    // Refills the same list on each call, so item pointers taken before a build must be looked up
    // again after it.
    const UIDrawList& Build() {
        BuildDrawList(world, list);
        return list;
    }
    // Rebuilds first, so the names reflect the current state of the world.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const UIDrawItem& item : Build().items) names.push_back(item.source->name());
        return names;
    }
    // Searches the last built list without rebuilding; null means the object produced no item.
    const UIDrawItem* ItemOf(const GameObject& object) {
        for (const UIDrawItem& item : list.items)
            if (item.source == &object) return &item;
        return nullptr;
    }
    UIDrawList list;
};

TEST_F(DrawListTest, DrawsCanvasesBySortOrderThenParentsBeforeChildrenInSiblingOrder) {
    Canvas* overlay = MakeCanvas(world.scene(), "Overlay", 10);
    Box(overlay->gameObject(), "Popup", {960, 540}, {100, 100});
    Image* a = Box(root(), "A", {500, 500}, {200, 200});
    Box(a->gameObject(), "A1", {50, 50}, {20, 20});
    Box(a->gameObject(), "A2", {80, 80}, {20, 20});
    Box(root(), "B", {900, 500}, {200, 200});
    // Created last but drawn first, which shows that sort order decides between canvases and
    // creation order does not.
    Canvas* under = MakeCanvas(world.scene(), "Under", -1);
    Box(under->gameObject(), "Backdrop", {960, 540}, {1920, 1080});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Backdrop", "A", "A1", "A2", "B", "Popup"}));

    // A1 and A2 have to follow A behind B, because a subtree is drawn as one block.
    a->gameObject().SetAsLastSibling();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Backdrop", "B", "A", "A1", "A2", "Popup"}));
}

TEST_F(DrawListTest, SkipsWhatCannotBeSeen) {
    Image* off = Box(root(), "Off", {100, 100}, {50, 50});
    off->gameObject().SetActive(false);
    Box(root(), "Disabled", {200, 100}, {50, 50})->SetEnabled(false);
    Box(root(), "Clear", {300, 100}, {50, 50})->color = Color::clear();
    // The one object here that is drawn: its fill is clear, but a visible border is enough to keep
    // the item.
    Image* outline = Box(root(), "Outline", {400, 100}, {50, 50});
    outline->color = Color::clear();
    outline->borderWidth = 2;
    outline->borderColor = Color::white();
    // One side of zero length is enough to leave an object out, whatever the other side is.
    Box(root(), "Empty", {500, 100}, {0, 50});
    Image* drained = Box(root(), "Drained", {600, 100}, {50, 50});
    drained->type = ImageType::Filled;
    drained->SetFillAmount(0);
    MakeText(root(), "NoText", "");
    Image* faded = Box(root(), "Faded", {700, 100}, {50, 50});
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    // Has no group of its own; the zero alpha of the group on its parent removes it.
    Box(faded->gameObject(), "FadedChild", {0, 0}, {10, 10});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Outline"}));
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownTheTree) {
    GameObject& outer = MakeRect(root(), "Outer")->gameObject();
    // The two groups multiply to 0.5 * 0.5 = 0.25 for everything from Panel down, including Panel
    // itself, since a group also affects the object it sits on.
    outer.AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* panel = MakePanel(outer, "Panel");
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* icon = MakeImage(panel->gameObject(), "Icon", Color{1, 0, 0, 0.8f});
    Text* label = MakeText(panel->gameObject(), "Label", "Hi");
    Build();
    const UIDrawItem* p = ItemOf(panel->gameObject());
    const UIDrawItem* i = ItemOf(icon->gameObject());
    const UIDrawItem* t = ItemOf(label->gameObject());
    ASSERT_TRUE(p && i && t);
    // The panel's fill has an alpha of 0.94 before the groups apply, so 0.94 * 0.25 = 0.235 is
    // expected; the icon gets 0.8 * 0.25 = 0.2.
    EXPECT_NEAR(p->color.a, 0.94f * 0.25f, 1e-5f);
    EXPECT_NEAR(p->borderColor.a, 0.25f, 1e-5f);
    EXPECT_NEAR(i->color.a, 0.8f * 0.25f, 1e-5f);
    // Groups scale alpha only, so the other channels stay as they were.
    EXPECT_EQ(i->color.r, 1.0f);
    EXPECT_NEAR(t->tint.a, 0.25f, 1e-5f);
    EXPECT_NEAR(t->color.a, 0.25f, 1e-5f);
}

TEST_F(DrawListTest, PanelsAndTextScaleWithTheCanvas) {
    screen.width = 1280;
    screen.height = 720;
    Image* panel = MakePanel(root(), "Panel");
    Text* title = MakeText(panel->gameObject(), "Title", "<color=#ff0000>Shop</color>", TextRole::Title);
    Build();
    // 1280 / 1920 and 720 / 1080 both give 2/3, so canvas lengths shrink by that factor: a width
    // of 800 becomes about 533.3, a corner radius of 24 becomes 16.
    const float k = 2.0f / 3.0f;
    const UIDrawItem* p = ItemOf(panel->gameObject());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, UIDrawKind::Image);
    EXPECT_NEAR(p->rect.width, 800 * k, 0.01f);
    EXPECT_NEAR(p->cornerRadius, 24 * k, 1e-4f);
    EXPECT_NEAR(p->borderWidth, 2 * k, 1e-4f);
    const UIDrawItem* t = ItemOf(title->gameObject());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, UIDrawKind::Text);
    // The item points at the runs held by the Text instead of copying them, so it must not be used
    // after the Text is gone or its runs are replaced.
    EXPECT_EQ(t->runs, &title->runs());
    ASSERT_EQ(t->runs->size(), 1u);
    EXPECT_TRUE((*t->runs)[0].hasColor);
    EXPECT_TRUE((*t->runs)[0].bold);
    // Only the product of run size and fontScale is checked, here 48 * 2/3 = 32 pixels, so the
    // runs themselves need not change with the screen size.
    EXPECT_NEAR((*t->runs)[0].fontSize * t->fontScale, 48 * k, 1e-3f);
    EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
}

TEST_F(DrawListTest, PressedButtonIsDarkerAndSmallerDisabledButtonIsFaded) {
    Button* button = MakeButton(root(), "Play", "Play");
    GameObject& label = *button->gameObject().FindChild("Text");
    Build();
    // These four are copies, not pointers, because the builds below overwrite the items they come
    // from.
    const Rect normal = ItemOf(button->gameObject())->rect;
    const Rect normalLabel = ItemOf(label)->rect;
    const Color base = ItemOf(button->gameObject())->color;
    const Color labelColour = ItemOf(label)->color;

    Down(Px(960, 540));
    Build();
    const UIDrawItem* pressed = ItemOf(button->gameObject());
    // Pressing scales the whole button to 0.96 of its size and multiplies its own colour by 0.8.
    // The label inherits the scale but not the darkening.
    EXPECT_NEAR(pressed->rect.width, normal.width * 0.96f, 1e-3f);
    EXPECT_NEAR(pressed->rect.center().x, normal.center().x, 1e-3f) << "shrinks about its pivot";
    EXPECT_NEAR(pressed->rect.center().y, normal.center().y, 1e-3f);
    EXPECT_NEAR(pressed->color.r, base.r * 0.8f, 1e-5f);
    EXPECT_NEAR(ItemOf(label)->rect.width, normalLabel.width * 0.96f, 1e-3f) << "the label shrinks with it";
    EXPECT_EQ(ItemOf(label)->color, labelColour) << "but keeps its colour";
    Up(Px(960, 540));

    // Disabling fades the button and its label to 0.45 of their alpha. The rectangle must equal
    // the first one, which also shows that the release undid the shrinking.
    button->interactable = false;
    Build();
    EXPECT_NEAR(ItemOf(button->gameObject())->color.a, base.a * 0.45f, 1e-5f);
    EXPECT_NEAR(ItemOf(label)->tint.a, 0.45f, 1e-5f);
    EXPECT_EQ(ItemOf(button->gameObject())->rect, normal);
}

TEST_F(DrawListTest, MaskedChildrenAreClippedOrLeftOut) {
    Image* viewport = Box(root(), "Viewport", {500, 500}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
    // Positions are relative to the viewport's lower left corner, so this box is at its middle.
    // Across is centred on the bottom edge and half hidden, while Outside spans y -225 to -175 and
    // is missed entirely.
    Box(viewport->gameObject(), "Inside", {100, 100}, {50, 50});
    Box(viewport->gameObject(), "Across", {100, 0}, {50, 50});
    Box(viewport->gameObject(), "Outside", {100, -200}, {50, 50});
    Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Viewport", "Inside", "Across"}));
    const UIDrawItem* across = &list.items[2];
    EXPECT_TRUE(across->clipped);
    // The viewport covers 400 to 600 on both axes with y up; its top edge at 600 becomes 1080 -
    // 600 = 480 with y down.
    EXPECT_EQ(across->clip, (Rect{400, 1080 - 600, 200, 200}));
    EXPECT_FALSE(list.items[0].clipped) << "the mask clips its children, not itself";
}

TEST_F(DrawListTest, FillRectKeepsTheFilledPart) {
    UIDrawItem item;
    // The rectangle spans x 100 to 500 and y 200 to 300, y down. A quarter is 100 wide or 25 high,
    // so filling from the right starts at 500 - 100 = 400 and from the bottom at 300 - 25 = 275. A
    // radial fill is not a smaller rectangle, so it keeps the full one.
    item.rect = {100, 200, 400, 100};
    item.filled = true;
    item.fillAmount = 0.25f;
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Rect expected;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {100, 200, 100, 100}},
        {FillMethod::Horizontal, FillOrigin::Right, {400, 200, 100, 100}},
        {FillMethod::Vertical, FillOrigin::Bottom, {100, 275, 400, 25}},
        {FillMethod::Vertical, FillOrigin::Top, {100, 200, 400, 25}},
        {FillMethod::Radial360, FillOrigin::Top, {100, 200, 400, 100}},
    };
    for (const Case& c : cases) {
        item.fillMethod = c.method;
        item.fillOrigin = c.origin;
        EXPECT_EQ(item.FillRect(), c.expected) << static_cast<int>(c.method) << "/" << static_cast<int>(c.origin);
    }
}

TEST_F(DrawListTest, FocusedInputFieldDrawsACaret) {
    InputField* field = MakeInputField(root(), "Chat", "Say something");
    Build();
    const UIDrawItem* text = ItemOf(*field->gameObject().FindChild("Text"));
    EXPECT_EQ(text, nullptr) << "empty and unfocused: nothing to draw";
    ASSERT_NE(ItemOf(*field->gameObject().FindChild("Placeholder")), nullptr);
    field->ActivateInputField();
    Build();
    // Focus alone turns the empty text into an item, because there is now a caret to draw.
    text = ItemOf(*field->gameObject().FindChild("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->caret);
}

TEST_F(DrawListTest, RotationAndSpriteReachTheRenderer) {
    Image* wheel = MakeImage(root(), "Wheel", Color::white(), "spinner");
    wheel->gameObject().transform().localRotation = Quaternion::Euler(0, 0, 90);
    Build();
    const UIDrawItem* item = ItemOf(wheel->gameObject());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->sprite, "spinner");
    // Rotation is in degrees, and the pivot is in screen pixels: the middle of a 1920 by 1080
    // screen.
    EXPECT_NEAR(item->rotation, 90, 1e-3f);
    EXPECT_NEAR(item->pivot.x, 960, 1e-3f);
    EXPECT_NEAR(item->pivot.y, 540, 1e-3f);
}

// Where an item's rectangle centre ends up once the renderer turns it about its pivot.
Vector2 ShownCentre(const UIDrawItem& kItem) {
    // With y pointing down, the sine terms have the opposite signs to the textbook rotation, which
    // keeps positive angles anticlockwise on screen. For 90 degrees, an offset of (0, -300),
    // straight up, becomes (-300, 0), to the left.
    const float c = std::cos(kItem.rotation * Mathf::Deg2Rad), s = std::sin(kItem.rotation * Mathf::Deg2Rad);
    const float dx = kItem.rect.x + kItem.rect.width * 0.5f - kItem.pivot.x;
    const float dy = kItem.rect.y + kItem.rect.height * 0.5f - kItem.pivot.y;
    return {kItem.pivot.x + dx * c + dy * s, kItem.pivot.y - dx * s + dy * c};
}

// A pointer at the rim (the HUD radar) is a child placed away from a turning parent: it must swing round with it.
TEST_F(DrawListTest, RotatedParentsCarryTheirChildrenRound) {
    struct Case {
        std::vector<float> parentTurns;  // outermost first, each about the screen centre
        Vector2 centre;                  // screen pixels, y down
        float rotation;
    };
    // The arrow sits 300 above the screen centre, at 540 - 300 = 240 when nothing is turned.
    // Nested turns add up, so two of 45 match one of 90, and -90 is reported as 270.
    const Case cases[] = {
        {{}, {960, 240}, 0},       {{90}, {660, 540}, 90},     {{180}, {960, 840}, 180},
        {{-90}, {1260, 540}, 270}, {{45, 45}, {660, 540}, 90},
    };
    for (const Case& c : cases) {
        GameObject* parent = &root();
        for (float turn : c.parentTurns) {
            RectTransform* pivot = MakeRect(*parent, "Pivot");
            // A zero-sized pivot at its parent's centre adds no shift, so nested pivots all turn
            // about the screen centre.
            pivot->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
            pivot->gameObject().transform().localRotation = Quaternion::Euler(0, 0, turn);
            parent = &pivot->gameObject();
        }
        Image* arrow = MakeImage(*parent, "Arrow", Color::white());
        RectTransform::Of(arrow->gameObject())->Place({0.5f, 0.5f}, {0, 300}, {40, 60});
        Build();
        const UIDrawItem* item = ItemOf(arrow->gameObject());
        ASSERT_TRUE(item);
        const Vector2 centre = ShownCentre(*item);
        EXPECT_NEAR(centre.x, c.centre.x, 0.01f) << c.parentTurns.size() << " parents";
        EXPECT_NEAR(centre.y, c.centre.y, 0.01f) << c.parentTurns.size() << " parents";
        EXPECT_NEAR(item->rotation, c.rotation, 1e-3f);
        // Clears the root for the next case. The outermost pivot is the root's last child and
        // holds the rest of the chain; without turns the arrow hangs directly from the root.
        world.scene().DestroyImmediate(c.parentTurns.empty() ? &arrow->gameObject() : root().children().back());
    }
}

}  // namespace
