/*
 * Checks Physics::OverlapCylinder, which treats an upright cylinder as a circle on the ground
 * plane and reports how far it reaches into each collider's footprint, with a horizontal direction
 * out. The fixture builds one shared set of obstacles on layer 3 and steps the world so that their
 * poses and sizes reach the physics service. The tests then compare depths and normals, filter by
 * height, layer and trigger flag, and pass in unusable cylinders. The contacts vector is reused
 * between calls, so each query has to replace what the last one left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace vornith::engine;

namespace {

constexpr float TOLERANCE = 1e-4f;
constexpr float RADIUS = 0.5f;
constexpr float HEIGHT = 2.0f;

// One obstacle of each footprint kind, far apart: a box 4 x 2 turned a quarter (so 2 wide along x, 4 along z), a
// box turned 45 degrees, an upright capsule, a capsule lying along x, a ball, and a low box a cylinder can stand over.
class PhysicsCylinderTest : public ::testing::Test {
protected:
    PhysicsCylinderTest() {
        Make<BoxCollider>("Turned", {0, 1, 0}, 90)->size = {4, 2, 2};
        Make<BoxCollider>("Diagonal", {20, 1, 0}, 45)->size = {2, 2, 2};
        auto* pillar = Make<CapsuleCollider>("Pillar", {0, 2, 20}, 0);
        pillar->radius = 1;
        // The height includes the caps: centred at y 2, the pillar spans y 0 to 4. In the same way
        // the log reaches from x 18 to x 22.
        pillar->height = 4;
        auto* log = Make<CapsuleCollider>("Log", {20, 0.5f, 20}, 0);
        log->radius = 0.5f;
        log->height = 4;
        log->direction = CapsuleCollider::Direction::X;
        Make<SphereCollider>("Ball", {-20, 1, 0}, 0)->radius = 1;
        Make<BoxCollider>("Step", {-20, 0.25f, 20}, 0)->size = {2, 0.5f, 2};
        // Sizes are set after the components were added, so a step is needed before queries see
        // them.
        world.Step();
    }

    template <class T>
    T* Make(const std::string& strName, Vector3 kAt, float fYaw) {
        GameObject* object = world.scene().CreateGameObject(strName);
        object->transform().localPosition = kAt;
        object->transform().localRotation = Quaternion::Euler(0, fYaw, 0);
        // The layer matches the LayerBit(3) mask that the tests query with.
        object->layer = 3;
        return object->AddComponent<T>();
    }

    World world;
    // Initialised after world and before the constructor body runs, so the service is there when
    // the first collider is added.
    Physics& physics = world.AddService<Physics>(world);
    std::vector<FlatContact> contacts;
};

TEST_F(PhysicsCylinderTest, ReportsHowDeepACircleReachesIntoEachFootprintAndTheWayOut) {
    struct Case {
        const char* Name;
        // Centre of the cylinder's bottom; the cylinder rises from here by HEIGHT.
        Vector3 Base;
        const char* Hit;  // nullptr: nothing
        // How far the circle must move along the normal to come clear: RADIUS minus the distance
        // to the footprint, or plus the distance to the nearest side when the centre is inside.
        float Depth;
        // Points from the collider towards the cylinder, with no vertical part.
        Vector3 Normal;
    };
    // The turned box has its long side at x 1, so a centre at 1.3 gives 0.5 - 0.3 = 0.2. At its
    // corner (1, 2) the offset is (0.3, 0.3), a distance of 0.424 and a depth of about 0.076. From
    // the inside, 0.2 to the x side beats 0.5 to the z side, giving 0.2 + 0.5 = 0.7. On the
    // pillar's axis no direction is nearer than another, and +z is expected.
    const Case CASES[] = {
        {"clear of the turned box's long side", {1.6f, 0, 0}, nullptr, 0, {}},
        {"into the turned box's long side", {1.3f, 0, 0}, "Turned", 0.2f, {1, 0, 0}},
        {"into the turned box's short side", {0, 0, -2.4f}, "Turned", 0.1f, {0, 0, -1}},
        {"at the turned box's corner",
         {1.3f, 0, 2.3f},
         "Turned",
         RADIUS - 0.3f * 1.41421356f,
         {0.70710678f, 0, 0.70710678f}},
        {"centre inside, nearest side out", {0.8f, 0, 1.5f}, "Turned", 0.2f + RADIUS, {1, 0, 0}},
        {"off the diagonal box's corner", {20 + 1.41421356f + 0.45f, 0, 0}, "Diagonal", 0.05f, {1, 0, 0}},
        {"beside the pillar", {0, 0, 21.3f}, "Pillar", 0.2f, {0, 0, 1}},
        {"at the pillar's axis", {0, 0, 20}, "Pillar", 1 + RADIUS, {0, 0, 1}},
        {"beyond the log's end", {22.2f, 0, 20}, "Log", 0.3f, {1, 0, 0}},
        {"along the log's side", {21, 0, 20.8f}, "Log", 0.2f, {0, 0, 1}},
        {"beside the ball's widest ring", {-20, 0, 1.4f}, "Ball", 0.1f, {0, 0, 1}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        const int iCount = physics.OverlapCylinder(c.Base, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts);
        // An assert, because contacts[0] below must exist.
        ASSERT_EQ(iCount, c.Hit ? 1 : 0);
        if (!c.Hit) continue;
        EXPECT_EQ(contacts[0].collider->gameObject().name(), c.Hit);
        EXPECT_NEAR(contacts[0].depth, c.Depth, TOLERANCE);
        EXPECT_NEAR(contacts[0].normal.x, c.Normal.x, TOLERANCE);
        EXPECT_NEAR(contacts[0].normal.y, 0, TOLERANCE);
        EXPECT_NEAR(contacts[0].normal.z, c.Normal.z, TOLERANCE);
    }
}

TEST_F(PhysicsCylinderTest, MeetsOnlyWhatItsHeightLayersAndTriggersAllow) {
    const Vector3 overStep{-20, 0, 20};
    EXPECT_EQ(physics.OverlapCylinder(overStep, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts), 1);
    // The step's top is at y 0.5, so a base raised to y 1 clears it.
    EXPECT_EQ(physics.OverlapCylinder(overStep + Vector3{0, 1, 0}, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts), 0)
        << "standing above the step";
    EXPECT_EQ(physics.OverlapCylinder(overStep, RADIUS, HEIGHT, LayerMask::LayerBit(4), contacts), 0) << "other layer";

    world.scene().Find("Step")->GetComponent<BoxCollider>()->isTrigger = true;
    // The changed trigger flag is queried only after a step.
    world.Step();
    EXPECT_EQ(physics.OverlapCylinder(overStep, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts), 0);
    EXPECT_EQ(physics.OverlapCylinder(overStep, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts, true), 1);
}

TEST_F(PhysicsCylinderTest, ListsEveryColliderItOverlapsAndAsksForAUsableCylinder) {
    Make<SphereCollider>("Pebble", {1.4f, 0.2f, 0}, 0)->radius = 0.2f;
    world.Step();
    ASSERT_EQ(physics.OverlapCylinder({1.3f, 0, 0}, RADIUS, HEIGHT, LayerMask::LayerBit(3), contacts), 2);
    // Pebble is the deeper contact, 0.2 + 0.5 - 0.1 = 0.6 against 0.2, yet Turned comes first: the
    // list is not sorted by depth.
    EXPECT_EQ(contacts[0].collider->gameObject().name(), "Turned");
    EXPECT_EQ(contacts[1].collider->gameObject().name(), "Pebble");

    const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(physics.OverlapCylinder({NAN_VALUE, 0, 0}, RADIUS, HEIGHT, LayerMask::kEverything, contacts), 0);
    EXPECT_EQ(physics.OverlapCylinder({1.3f, 0, 0}, 0, HEIGHT, LayerMask::kEverything, contacts), 0);
    EXPECT_EQ(physics.OverlapCylinder({1.3f, 0, 0}, RADIUS, -1, LayerMask::kEverything, contacts), 0);
    // The vector held two contacts before the rejected calls, so they must clear it and not just
    // return 0.
    EXPECT_TRUE(contacts.empty());
}

}  // namespace
