/*
 * Runs small scene components in an engine world and checks what they do to it: a swing that turns
 * back at two angles, a tap that counts only when nothing is in front, meshes drawn in order, and
 * idle animations that change at random. Where time matters a manual clock fixes the length of a
 * frame, so a number of steps is a number of seconds. The tap tests share a fixture that feeds
 * injected input to the event system and the colliders alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuilder.h"
#include "ui/OnTapEvent.h"
#include "ui/RandomIdleAnim.h"
#include "ui/RotateAuto.h"
#include "ui/SortingOrder.h"

namespace vornith {
namespace {

using engine::Vector3;

// The signed angle of the first enabled axis, -180..180.
float Signed(float fDegrees) { return fDegrees > 180.0f ? fDegrees - 360.0f : fDegrees; }

TEST(RotateAutoTest, ABSwingReversesBetweenItsTwoAngles) {
    engine::World world;
    world.time().UseManualClock(1.0f / 60.0f);
    engine::GameObject* lid = world.scene().CreateGameObject("Lid");
    auto* rotate = lid->AddComponent<RotateAuto>();
    rotate->type = RotateAuto::RotationType::ABClassic;
    // An angle of 340 is the same turn as -20, so the lid swings through zero between 20 and -20,
    // and Signed brings the readings into that form.
    rotate->ABAngles = {20.0f, 340.0f};
    rotate->speed = 90.0f;

    float lowest = 0, highest = 0;
    int reversals = 0;
    int direction = rotate->RotationDir();
    // Four seconds. The 40 degrees between the ends take about 0.44 seconds at 90 degrees a
    // second, which leaves ample time for the four reversals asked for.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        world.Step();
        const float angle = Signed(lid->transform().localRotation.EulerAngles().x);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        if (rotate->RotationDir() != direction) ++reversals;
        direction = rotate->RotationDir();
    }
    EXPECT_GE(reversals, 4) << "swings back and forth";
    // At this speed a frame turns 1.5 degrees, so an end can be missed or passed by about that
    // much; the tolerance of 2 covers it.
    EXPECT_NEAR(highest, 20.0f, 2.0f);
    EXPECT_NEAR(lowest, -20.0f, 2.0f);
}

TEST(RotateAutoTest, LoopTurnsAboutThePivotAndABWithoutTwoAnglesStandsStill) {
    engine::World world;
    world.time().UseManualClock(1.0f / 60.0f);
    engine::GameObject* wheel = world.scene().CreateGameObject("Wheel");
    wheel->transform().localPosition = {1, 2, 3};
    auto* rotate = wheel->AddComponent<RotateAuto>();
    // With x off and z on, the whole turn shows in the z angle.
    rotate->RotateX = false;
    rotate->RotateZ = true;
    rotate->Pivot = {0, 1, 0};
    // Taken in world space before the first step. The same local point is transformed again after
    // the turn, and the two must coincide.
    const Vector3 pivot = wheel->transform().TransformPoint(rotate->Pivot);
    for (int frame = 0; frame < 60; ++frame) world.Step();
    const Vector3 pivotAfter = wheel->transform().TransformPoint(rotate->Pivot);
    EXPECT_NEAR(Vector3::Distance(pivot, pivotAfter), 0.0f, 1e-3f) << "the pivot point stays put";
    // The speed is not set in this test, so 45 is the component's default: 60 frames of a sixtieth
    // of a second make one second.
    EXPECT_NEAR(wheel->transform().localRotation.EulerAngles().z, 45.0f, 0.1f) << "45 degrees a second";
    // The object is 1 unit from the pivot, so a turn of 45 degrees moves it by 2 sin 22.5, about
    // 0.77, which is more than the 0.5 asked for.
    EXPECT_GT(Vector3::Distance(wheel->transform().position(), {1, 2, 3}), 0.5f) << "the object swings round it";

    rotate->type = RotateAuto::RotationType::ABClassic;
    // A single angle leaves nothing to swing between, so the rotation reached so far must be kept.
    rotate->ABAngles = {30.0f};
    const engine::Quaternion held = wheel->transform().localRotation;
    world.Step();
    EXPECT_EQ(wheel->transform().localRotation, held);
}

// A camera at z = -10 looking down +z at two boxes, Chest at the origin and Other beside it, with a receiver on
// Chest counting its notifications, and a canvas with one panel over the screen's left edge.
class OnTapEventTest : public ::testing::Test {
public:
    OnTapEventTest() {
        world.time().UseManualClock(1.0f / 60.0f);
        // The services are already there: the member initializers below run before the
        // constructor's body.
        world.GetService<engine::Screen>().width = 1280;
        world.GetService<engine::Screen>().height = 720;
        // Widgets get their pointer from the injected input, so one tap reaches both the interface
        // and whatever reads the input itself.
        events.SetPointerSource([this] {
            engine::ui::PointerState state;
            state.position = input.mousePosition();
            state.down = input.GetPointerDown();
            state.held = input.GetPointer();
            state.up = input.GetPointerUp();
            return state;
        });
        engine::GameObject* eye = scene().CreateGameObject("Camera");
        eye->tag = "MainCamera";
        eye->transform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<engine::Camera>();
        chest = Block("Chest", {0, 0, 0});
        other = Block("Other", {3, 0, 0});
        tap = chest->AddComponent<OnTapEvent>();
        engine::ui::Canvas* canvas = engine::ui::MakeCanvas(scene(), "Canvas");
        engine::ui::Image* panel = engine::ui::MakeImage(canvas->gameObject(), "Panel", engine::Color::white());
        engine::ui::RectTransform::Of(panel->gameObject())->Place({0, 0}, {0, 0}, {400, 1080});
        // Neither Caller nor Function is set here, so this relies on the defaults: "OnTap", sent
        // to the component's own object.
        chest->AddComponent<Receiver>()->RegisterMessage("OnTap", [this] { ++taps; });
    }

    struct Receiver : engine::Component {};

    engine::Scene& scene() { return world.scene(); }
    engine::GameObject* Block(const char* szName, Vector3 kAt) {
        engine::GameObject* object = scene().CreateGameObject(szName);
        object->transform().localPosition = kAt;
        object->AddComponent<engine::BoxCollider>();
        return object;
    }
    // Worked out from where the camera is at the time of the call, so the camera has to be moved
    // first.
    engine::Vector2 OnScreen(Vector3 kWorld) const {
        const Vector3 p = camera->WorldToScreenPoint(kWorld);
        return {p.x, p.y};
    }
    void TapAt(engine::Vector2 kScreen) {
        input.InjectTap(kScreen);
        world.Step();
        world.Step();
    }

    engine::World world;
    // Members are built in the order they are declared, so the world must stay above its services,
    // and the input is in place before the event system.
    engine::Screen& screen = world.AddService<engine::Screen>();
    engine::RenderRegistry& registry = world.AddService<engine::RenderRegistry>();
    engine::Input& input = world.AddService<engine::Input>(world);
    engine::ui::EventSystem& events = world.AddService<engine::ui::EventSystem>(world);
    engine::Physics& physics = world.AddService<engine::Physics>(world);
    engine::Camera* camera = nullptr;
    engine::GameObject* chest = nullptr;
    engine::GameObject* other = nullptr;
    OnTapEvent* tap = nullptr;
    int taps = 0;
};

TEST_F(OnTapEventTest, OnlyAPressThatFirstMeetsItsOwnColliderTellsTheCaller) {
    struct Case {
        const char* name;
        std::function<void(OnTapEventTest&)> setup;
        std::function<engine::Vector2(OnTapEventTest&)> where;
        int taps;
    };
    // Called after a case's setup, so it aims at Chest as seen from the camera's new place.
    const auto atChest = [](OnTapEventTest& t) { return t.OnScreen({0, 0, 0}); };
    const Case cases[] = {
        {"on its own collider", [](OnTapEventTest&) {}, atChest, 1},
        {"on another object's collider", [](OnTapEventTest&) {},
         [](OnTapEventTest& t) {
             return t.OnScreen({3, 0, 0});
         },
         0},
        {"on empty space", [](OnTapEventTest&) {},
         [](OnTapEventTest& t) {
             return t.OnScreen({0, 5, 0});
         },
         0},
        {"another collider in front",
         [](OnTapEventTest& t) {
             // Puts Other on the line from the camera at z = -10 to Chest at 0, so the ray meets
             // Other first.
             t.other->transform().localPosition = {0, 0, -3};
         },
         atChest, 0},
        {"beyond its distance", [](OnTapEventTest& t) { t.tap->Distance = 5; }, atChest, 0},
        {"outside its layers", [](OnTapEventTest& t) { t.tap->Mask = engine::LayerMask::LayerBit(4); }, atChest, 0},
        {"while the game's time stands still", [](OnTapEventTest& t) { t.world.time().timeScale = 0; }, atChest, 0},
        {"over the interface",
         [](OnTapEventTest& t) {
             // With the camera moved 9 to the right, Chest appears near the left edge of the
             // screen, behind the panel.
             t.camera->transform().localPosition = {9.0f, 0, -10};
         },
         [](OnTapEventTest& t) {
             return t.OnScreen({0, 0, 0});
         },
         0},
        {"over the interface, which it is told to ignore",
         [](OnTapEventTest& t) {
             t.camera->transform().localPosition = {9.0f, 0, -10};
             // The view is that of the case before and just this flag differs, so it alone turns
             // the expected count from 0 to 1.
             t.tap->RaycastUI = false;
         },
         [](OnTapEventTest& t) {
             return t.OnScreen({0, 0, 0});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnTapEventTest& fixture = *this;
        // Puts back everything a case may have changed. Without it, a Distance of 5 would stay
        // below the 10 units to Chest and fail the later cases that expect a tap.
        fixture.other->transform().localPosition = {3, 0, 0};
        fixture.camera->transform().localPosition = {0, 0, -10};
        fixture.tap->Distance = 100;
        fixture.tap->Mask = engine::LayerMask::kEverything;
        fixture.tap->RaycastUI = true;
        fixture.world.time().timeScale = 1;
        c.setup(fixture);
        // The moved objects and the camera get a frame before the tap, and the count is cleared
        // after that frame, so it holds this tap alone.
        world.Step();
        taps = 0;
        TapAt(c.where(fixture));
        EXPECT_EQ(taps, c.taps);
    }
}

TEST_F(OnTapEventTest, AnotherCallerAndFunctionGetTheNotification) {
    int heard = 0;
    other->AddComponent<Receiver>()->RegisterMessage("OpenChest", [&] { ++heard; });
    // The notification must move to Other, not go to both: its receiver hears one, and the one on
    // Chest stays at zero.
    tap->Caller = other;
    tap->Function = "OpenChest";
    world.Step();
    TapAt(OnScreen({0, 0, 0}));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(taps, 0);
}

TEST(SortingOrderTest, SeeThroughMeshesDrawByLayerThenOrderThenFarthestFirst) {
    engine::World world;
    engine::RenderRegistry& registry = world.AddService<engine::RenderRegistry>();
    // The place in this list ranks the layers, so "Front" draws after "Default".
    registry.sortingLayers = {"Default", "Front"};
    const auto mesh = [&](const char* szName, float fDistance, const char* szLayer, int iOrder) {
        engine::GameObject* object = world.scene().CreateGameObject(szName);
        object->transform().localPosition = {0, 0, fDistance};
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        auto* sorting = object->AddComponent<SortingOrder>();
        sorting->SortingLayerName = szLayer;
        sorting->SortingOrderNum = iOrder;
        // Called by hand because no frame runs in this test; the layer and the order have to be
        // set before it.
        sorting->Awake();
        return renderer;
    };
    std::vector<engine::MeshRenderer*> meshes{mesh("NearFront", 1, "Front", 0), mesh("Far", 9, "Default", 0),
                                              mesh("Near", 2, "Default", 0), mesh("NearRaised", 1, "Default", 2),
                                              mesh("Unknown", 5, "Nowhere", 0)};
    // Seen from the origin, so each mesh's distance is simply its z.
    std::sort(meshes.begin(), meshes.end(), [&](const engine::MeshRenderer* a, const engine::MeshRenderer* b) {
        return registry.DrawsBefore(*a, *b, Vector3{});
    });
    std::vector<std::string> order;
    for (const engine::MeshRenderer* m : meshes) order.push_back(m->gameObject().name());
    // Far at 9, Unknown at 5 and Near at 2 share order 0 and go farthest first, the layer missing
    // from the list being treated as "Default". NearRaised follows for its order of 2, and
    // NearFront is last for its layer, whatever its distance.
    EXPECT_EQ(order, (std::vector<std::string>{"Far", "Unknown", "Near", "NearRaised", "NearFront"}));
}

TEST(RandomIdleAnimTest, CrossFadesToOneOfItsStatesOncePerDrawnTimeout) {
    engine::World world;
    world.time().UseManualClock(0.1f);
    // A fixed seed, so the drawn timeouts and states are the same on every run.
    world.AddService<engine::Random>(3);
    engine::GameObject* hero = world.scene().CreateGameObject("Hero");
    auto* animator = hero->AddComponent<engine::Animator>();
    for (const char* state : {"Idle", "Stretch", "Yawn"}) animator->AddState(state);
    animator->Play("Idle");
    auto* idle = hero->AddComponent<RandomIdleAnim>();
    // Idle is not among them, so a state other than the starting one has to be one of these two.
    idle->AnimNames = {"Stretch", "Yawn"};
    idle->Awake();

    int changes = 0;
    std::string last(animator->currentState());
    for (int frame = 0; frame < 100; ++frame) {
        world.Step();
        const std::string now(animator->currentState());
        // A draw that picks the state already playing is not seen here, which is why the lower
        // bound is well under the number of draws.
        if (now != last) ++changes;
        if (now != "Idle") {
            EXPECT_TRUE(now == "Stretch" || now == "Yawn") << now;
        }
        last = now;
    }
    // Ten seconds with a timeout of one to two: at most ten draws, at least about five of them changes.
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 10);
}

}  // namespace
}  // namespace vornith
