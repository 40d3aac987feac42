/*
 * Checks how pointer input finds its way to widgets: which object is hit at a point, when a press
 * and a release make a click, what prevents one, and how hovering and the pressed look follow the
 * pointer. HitScene supplies two overlapping boxes and ClickTest two separate buttons that count
 * their clicks. One test feeds scripted pointer states through a source while the world steps.
 * Others cover listeners that change the scene or their own signal while being called, and looking
 * widgets up by path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/WidgetPath.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;
using vornith::engine::ui::testing::UIScene;
using vornith::engine::ui::testing::UITest;

namespace {

// Back and Front overlap at the centre of the screen; Front is the later sibling.
class HitScene : public UIScene {
public:
    // Both boxes share a centre and Front is smaller, leaving a rim where only Back can be hit.
    HitScene() {
        back = Box(root(), "Back", {960, 540}, {600, 400});
        front = Box(root(), "Front", {960, 540}, {300, 200});
    }
    Image* back;
    Image* front;
    const Vector2 centre = Px(960, 540);
};

// The scene is kept apart from the GoogleTest base so that a test can also create scenes of its
// own.
class HitTest : public ::testing::Test, public HitScene {};

TEST_F(HitTest, PicksTheTopMostActiveTarget) {
    struct Case {
        const char* name;
        std::function<void(HitScene&)> setup;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling is on top", [](HitScene&) {}, "Front"},
        {"earlier sibling moved last", [](HitScene& t) { t.back->gameObject().SetAsLastSibling(); }, "Back"},
        {"deeper child is on top of its parent",
         [](HitScene& t) { t.Box(t.front->gameObject(), "Child", {150, 100}, {50, 50}); }, "Child"},
        {"inactive object is skipped", [](HitScene& t) { t.front->gameObject().SetActive(false); }, "Back"},
        {"inactive parent hides its children",
         [](HitScene& t) {
             // (150, 100) is the middle of the 300 by 200 Front, so the child would take the hit
             // if its parent's state did not reach it.
             t.Box(t.front->gameObject(), "Child", {150, 100}, {50, 50});
             t.front->gameObject().SetActive(false);
         },
         "Back"},
        {"disabled graphic is skipped", [](HitScene& t) { t.front->SetEnabled(false); }, "Back"},
        {"graphic without raycastTarget is skipped", [](HitScene& t) { t.front->raycastTarget = false; }, "Back"},
        {"transparent image still catches the pointer", [](HitScene& t) { t.front->color = Color::clear(); }, "Front"},
        {"transparent group that does not block is passed through",
         [](HitScene& t) {
             auto* g = t.front->gameObject().AddComponent<CanvasGroup>();
             g->alpha = 0;
             // This flag lets the pointer through, not the zero alpha: the next case keeps the
             // alpha at zero without it and still hits Front.
             g->blocksRaycasts = false;
         },
         "Back"},
        {"transparent group that blocks still blocks",
         [](HitScene& t) { t.front->gameObject().AddComponent<CanvasGroup>()->alpha = 0; }, "Front"},
        {"group that does not block passes its children through too",
         [](HitScene& t) {
             t.Box(t.front->gameObject(), "Child", {150, 100}, {50, 50});
             t.front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "Back"},
        {"non-interactable group still blocks",
         [](HitScene& t) { t.front->gameObject().AddComponent<CanvasGroup>()->interactable = false; }, "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the changes of one setup from leaking into the next.
        HitScene t;
        c.setup(t);
        EXPECT_EQ(t.HitName(t.centre), c.expected);
    }
}

TEST_F(HitTest, NothingOutsideEveryTarget) {
    EXPECT_EQ(HitName(Px(10, 10)), "<none>");
    // x = 1160 is past Front's right edge at 960 + 150 = 1110 but inside Back, which reaches 960 +
    // 300 = 1260.
    EXPECT_EQ(HitName(Px(960 + 200, 540)), "Back");
}

TEST_F(HitTest, HigherCanvasSortOrderWinsWhateverTheCreationOrder) {
    Canvas* overlay = MakeCanvas(world.scene(), "Overlay", 5);
    Box(overlay->gameObject(), "Popup", {960, 540}, {100, 100});
    EXPECT_EQ(HitName(centre), "Popup");
    // Sort orders are read at query time: at -1 the overlay drops below the fixture's canvas, and
    // setting that canvas to -2 brings Popup out on top again.
    overlay->sortOrder = -1;
    EXPECT_EQ(HitName(centre), "Front");
    canvas->sortOrder = -2;
    EXPECT_EQ(HitName(centre), "Popup");
}

TEST_F(HitTest, MaskClipsChildrenOutsideItsRectangle) {
    // A list row that sticks out below its viewport cannot be pressed where it is clipped away.
    Image* viewport = Box(root(), "Viewport", {300, 500}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
    // The viewport spans y 400 to 600 and the row 300 to 500. At 450 both contain the point; at
    // 350 only the row does, and the mask rejects it.
    Box(viewport->gameObject(), "Row", {100, 0}, {200, 200});  // lower half outside the viewport
    EXPECT_EQ(HitName(Px(300, 450)), "Row");
    EXPECT_EQ(HitName(Px(300, 350)), "<none>");
}

class ClickTest : public UITest {
protected:
    ClickTest() {
        a = MakeButton(root(), "A", "A");
        // Offsets are from the screen centre, so A is centred at 960 - 300 = 660 and B at 1260,
        // matching overA and overB.
        RectTransform::Of(a->gameObject())->anchoredPosition = {-300, 0};
        b = MakeButton(root(), "B", "B");
        RectTransform::Of(b->gameObject())->anchoredPosition = {300, 0};
        a->onClick.AddListener([this] { ++clicksA; });
        b->onClick.AddListener([this] { ++clicksB; });
    }
    Button* a;
    Button* b;
    int clicksA = 0, clicksB = 0;
    const Vector2 overA = Px(660, 540);
    const Vector2 overB = Px(1260, 540);
};

TEST_F(ClickTest, ClickNeedsDownAndUpOnTheSameButton) {
    Tap(overA);
    EXPECT_EQ(clicksA, 1);

    Down(overA);
    Up(overB);
    EXPECT_EQ(clicksA, 1) << "released elsewhere";
    EXPECT_EQ(clicksB, 0) << "pressed elsewhere";

    // The press stays with A while the pointer is elsewhere, and the place of release decides
    // whether it counts.
    Down(overA);
    Move(overB);
    Move(overA);
    Up(overA);
    EXPECT_EQ(clicksA, 2) << "sliding off and back still clicks";
}

TEST_F(ClickTest, PressOnTheLabelClicksTheButton) {
    // The path names the label, yet the button above it in the tree gets the click.
    EXPECT_EQ(Click(world, "Canvas/A/Text"), PressResult::Clicked);
    EXPECT_EQ(Click(world, "Canvas/B"), PressResult::Clicked);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ClickTest, DisabledButtonGetsNoClick) {
    a->interactable = false;
    EXPECT_EQ(Press(&a->gameObject()), PressResult::NotInteractable);
    Tap(overA);
    EXPECT_EQ(clicksA, 0);

    // A's own flag is restored first, so only the group on the root can be what blocks the second
    // tap.
    a->interactable = true;
    root().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(a->IsInteractable());
    Tap(overA);
    EXPECT_EQ(clicksA, 0) << "a group above forbids interaction";
}

TEST_F(ClickTest, PressReportsWhyAWidgetCouldNotBePressed) {
    EXPECT_EQ(Click(world, "Canvas/Missing"), PressResult::NotFound);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Press(&b->gameObject()), PressResult::Inactive);
    b->gameObject().SetActive(true);

    // Spans x 410 to 910 and so covers the centre of A. It is switched off afterwards to stop it
    // hiding A, and serves below as an inactive target found by path.
    Image* cover = Box(root(), "Cover", {660, 540}, {500, 200});
    EXPECT_EQ(Press(&a->gameObject()), PressResult::Covered);
    EXPECT_EQ(clicksA, 0);
    cover->gameObject().SetActive(false);

    // 5000 to the right of the centre is far off a 1920 wide screen, so the button is active but
    // cannot be reached.
    RectTransform::Of(b->gameObject())->anchoredPosition = {5000, 0};
    EXPECT_EQ(Press(&b->gameObject()), PressResult::Hidden);
    EXPECT_EQ(Click(world, "Canvas/Cover"), PressResult::Inactive);
    Image* plain = Box(root(), "Plain", {100, 100}, {50, 50});
    // The image is visible and uncovered, but nothing on it or above it reacts to a press.
    EXPECT_EQ(Press(&plain->gameObject()), PressResult::NoHandler);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(ClickTest, PressedLookLastsWhileThePointerIsDownOverTheButton) {
    Down(overA);
    // The pressed look needs both a pointer that is down and its position over the button, so it
    // goes and returns as the pointer slides.
    EXPECT_TRUE(a->isPressed());
    Move(overB);
    EXPECT_FALSE(a->isPressed()) << "slid off";
    Move(overA);
    EXPECT_TRUE(a->isPressed());
    Up(overA);
    EXPECT_FALSE(a->isPressed());
}

TEST_F(ClickTest, AReleaseThatNeverArrivedEndsThePress) {
    Down(overA);
    PointerState lost;
    lost.position = overA;
    // The event system must notice from the missing held flag that the press is over, and drop its
    // target without clicking.
    events.InjectPointer(lost);  // neither held nor released: the press ended off-window
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(events.pressTarget(), nullptr);
    EXPECT_EQ(clicksA, 0) << "a press that ended without a release is no click";
}

TEST_F(ClickTest, EnterAndExitFollowTheHoveredObjectAndItsParents) {
    EventTrigger* onA = a->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> journal;
    onA->onPointerEnter.AddListener([&](const PointerEventData&) { journal.push_back("enter"); });
    onA->onPointerExit.AddListener([&](const PointerEventData&) { journal.push_back("exit"); });
    Move(overA);
    // Moving within A, including over its label, must not repeat enter or cause an exit; the
    // single exit comes with the jump to B.
    Move(overA + Vector2{5, 0});
    PointerState hover;
    hover.position = Px(660, 520);  // over the label, a child that does not catch the pointer
    events.InjectPointer(hover);
    hover.position = overB;
    events.InjectPointer(hover);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter", "exit"}));
    // The pointer has left A but is over B, so it still counts as being over the UI.
    EXPECT_TRUE(events.IsPointerOverGameObject());
    hover.position = Px(10, 10);
    events.InjectPointer(hover);
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

// The pointer reaches the UI in the Input phase, so Update already sees what was pressed this frame.
TEST_F(ClickTest, PointerSourceIsReadOnceAFrameBeforeUpdate) {
    struct ClickWatcher : Component {
        int* clicks;
        // Starts at -1 so that an Update that never ran cannot be mistaken for one that saw zero
        // clicks.
        int seen = -1;
        explicit ClickWatcher(int* c) : clicks(c) {}
        void Update() override { seen = *clicks; }
    };
    auto* watcher = world.scene().CreateGameObject("Watcher")->AddComponent<ClickWatcher>(&clicksA);
    std::vector<PointerState> script(2);
    script[0].position = script[1].position = overA;
    // The first frame presses and holds, the second releases, so the click is due in the second
    // step.
    script[0].down = script[0].held = true;
    script[1].up = true;
    size_t frame = 0;
    // Once the script is used up, the source returns an idle pointer. The lambda refers to local
    // variables, so it has to be removed before the test ends.
    events.SetPointerSource([&] { return frame < script.size() ? script[frame++] : PointerState{}; });
    world.Step();
    EXPECT_EQ(clicksA, 0);
    world.Step();
    EXPECT_EQ(clicksA, 1);
    // Update ran in the same step as the click and already saw it, so the input was handled first.
    EXPECT_EQ(watcher->seen, 1);
    events.SetPointerSource(nullptr);
}

TEST_F(ClickTest, AListenerMaySwitchOffTheScreenItWasPressedOn) {
    // The parent of A is the root, so the whole screen is switched off while its click is still
    // being delivered.
    a->onClick.AddListener([this] { a->gameObject().parent()->SetActive(false); });
    Tap(overA);
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(root().activeSelf());
    EXPECT_EQ(HitName(overA), "<none>");
}

TEST(SignalTest, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    Signal<int> signal;
    std::vector<std::string> journal;
    int selfId = 0;
    // The lambda captures selfId by reference because the id is known only after AddListener
    // returns; it is read when the signal is invoked.
    selfId = signal.AddListener([&](int v) {
        journal.push_back("once " + std::to_string(v));
        signal.RemoveListener(selfId);
        signal.AddListener([&](int w) { journal.push_back("late " + std::to_string(w)); });
    });
    const int keep = signal.AddListener([&](int v) { journal.push_back("keep " + std::to_string(v)); });
    // The first call reaches the two original listeners: removing the current one must not skip
    // the next, and the one added meanwhile waits for the second call. That leaves keep and late,
    // hence the count of 2.
    signal.Invoke(1);
    signal.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"once 1", "keep 1", "keep 2", "late 2"}));
    EXPECT_EQ(signal.listenerCount(), 2u);
    signal.RemoveListener(keep);
    signal.RemoveAllListeners();
    EXPECT_EQ(signal.listenerCount(), 0u);
}

}  // namespace

namespace {

TEST_F(UITest, WidgetsAreFoundByThePathTheirScreenGaveThem) {
    Image* panel = MakePanel(root(), "Shop");
    Button* buy = MakeButton(panel->gameObject(), "BuyButton", "Buy");
    EXPECT_EQ(PathOf(buy->gameObject()), "Canvas/Shop/BuyButton");
    // PathOf begins with the canvas's own name, whereas FindWidget takes a path relative to the
    // object it is given.
    EXPECT_EQ(FindWidget<Button>(root(), "Shop/BuyButton"), buy);
    EXPECT_EQ(FindWidget<Text>(root(), "Shop/BuyButton/Text")->text(), "Buy");
    EXPECT_EQ(FindWidget<Button>(root(), "Shop/SellButton"), nullptr);
    EXPECT_EQ(FindWidget<Toggle>(root(), "Shop/BuyButton"), nullptr) << "right place, wrong widget";
    EXPECT_EQ(FindWidget<Canvas>(root(), ""), canvas);
}

}  // namespace
