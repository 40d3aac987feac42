/*
 * Checks ray and sphere queries of the Physics service against boxes, capsules and spheres placed
 * by their transforms. A test makes objects through the fixture, adjusts them, steps the world so
 * that physics takes over poses and sizes, and then queries. Two parameterised suites cover shape
 * geometry: rays against rotated and scaled shapes, and a ball close to a box's faces, edges and
 * corners. The last tests pin down when changes become visible: poses wait for a step or
 * SyncTransforms, while enabling, disabling and layer changes count at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

constexpr float kTol = 1e-4f;

// Compares each component on its own, with the label telling apart several checks in one test.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    // Sets position and layer before adding the collider, so it starts out with both. The
    // component is returned for further changes, which need a step before a query.
    template <class T>
    T* Make(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* object = scene.CreateGameObject(name);
        object->transform().localPosition = position;
        object->layer = layer;
        return object->AddComponent<T>();
    }
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) const {
        std::vector<std::string> names;
        for (const Collider* c : colliders) names.push_back(c->gameObject().name());
        // Sorted so that tests can compare whole lists without relying on the order in which a
        // query finds colliders.
        std::sort(names.begin(), names.end());
        return names;
    }

    World world;
    // Declared after world, as both references are bound through it.
    Scene& scene = world.scene();
    Physics& physics = world.AddService<Physics>(world);
};

TEST_F(PhysicsQueryTest, RayReportsTheNearestHitOnItsLayers) {
    Make<BoxCollider>("NearA", {5, 0, 0}, 3);
    Make<BoxCollider>("MidB", {10, 0, 0}, 4);
    Make<BoxCollider>("FarA", {15, 0, 0}, 3);
    world.Step();

    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The boxes are 1 wide, so the one centred at x 5 is hit at 4.5 and the one at x 10 at 9.5.
    // Mask 4 alone has to look past NearA, and a mask with both layers has to pick the nearer box.
    const Case cases[] = {
        {LayerMask::LayerBit(3), "NearA", 4.5f},
        {LayerMask::LayerBit(4), "MidB", 9.5f},
        {LayerMask::LayerBit(3) | LayerMask::LayerBit(4), "NearA", 4.5f},
        {LayerMask::LayerBit(5), nullptr, 0},
        {LayerMask::kNothing, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.Raycast({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, c.mask, hit);
        ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
        // The hit is read only after a successful cast.
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected) << "mask " << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        // The ray starts at the origin along +x, so the hit point's x equals the distance. The
        // normal faces back along the ray.
        ExpectNear(hit.point, {c.distance, 0, 0}, "point");
        ExpectNear(hit.normal, {-1, 0, 0}, "normal");
    }
}

TEST_F(PhysicsQueryTest, RayStopsAtMaxDistanceAndNeedsADirection) {
    Make<SphereCollider>("Ball", {5, 0, 0});
    world.Step();
    RaycastHit hit;
    // The ball has radius 0.5 and its surface starts at 4.5, so 4.49 and 4.51 lie just on either
    // side of it.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 4.49f, LayerMask::kEverything, hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 4.51f, LayerMask::kEverything, hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {7, 0, 0}, 4.51f, LayerMask::kEverything, hit)) << "direction is normalised";
    // Were the direction used at its length of 7, the distance would come out as 4.5 / 7, about
    // 0.64.
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    // A zero direction cannot be normalised and a NaN distance compares with nothing; both count
    // as a miss.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 10, LayerMask::kEverything, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, std::nanf(""), LayerMask::kEverything, hit));
}

TEST_F(PhysicsQueryTest, RayThatStartsInsideAColliderPassesOutOfIt) {
    Make<CapsuleCollider>("Caster", {0, 0, 0});
    Make<SphereCollider>("Target", {6, 0, 0});
    world.Step();
    RaycastHit hit;
    // The ray begins at the capsule's centre. Leaving a collider is not a hit, so a caster does
    // not block its own ray, and the target is met at 6 - 0.5 = 5.5.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Target");
    EXPECT_NEAR(hit.distance, 5.5f, kTol);
}

TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhenAskedFor) {
    Make<BoxCollider>("Zone", {3, 0, 0})->isTrigger = true;
    Make<BoxCollider>("Wall", {6, 0, 0});
    world.Step();
    RaycastHit hit;
    // Zone is nearer, at 2.5, but without the flag it neither counts nor stops the ray, which goes
    // on to the wall at 5.5.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit, true));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
}

TEST_F(PhysicsQueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    // Created out of distance order, so a list in creation order would fail. Aside spans y 4.5 to
    // 5.5 and the ray passes below it.
    Make<BoxCollider>("C", {9, 0, 0});
    Make<SphereCollider>("A", {3, 0, 0});
    Make<CapsuleCollider>("B", {6, 0, 0});
    Make<BoxCollider>("Aside", {6, 5, 0});
    world.Step();
    std::vector<RaycastHit> hits = {RaycastHit{}};  // stale content is replaced
    ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMask::kEverything, hits), 3);
    EXPECT_EQ(hits[0].gameObject()->name(), "A");
    EXPECT_EQ(hits[1].gameObject()->name(), "B");
    EXPECT_EQ(hits[2].gameObject()->name(), "C");
    EXPECT_NEAR(hits[0].distance, 2.5f, kTol);
    EXPECT_NEAR(hits[1].distance, 5.5f, kTol);
    EXPECT_NEAR(hits[2].distance, 8.5f, kTol);
    // Only A, at 2.5, is within 5; B starts at 5.5.
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 5, LayerMask::kEverything).size(), 1u);
}

// A ray against one collider posed by its transform.
struct PoseCase {
    const char* name;
    enum class Shape { Box, Capsule, Sphere } shape;
    // Rotation and scale are local to the object, and scale acts along its own axes before the
    // rotation turns them.
    Quaternion rotation;
    Vector3 scale;
    // Set on the parent, so it reaches the collider only through the hierarchy. With a parent
    // scale of 2 the unit box is 2 high, its top is at y 1, and a ray from y 5 travels 4.
    Vector3 parentScale;
    Vector3 origin, direction;
    // Measured in world units along the normalised direction.
    float distance;
    Vector3 normal;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

// Combines the world and helpers of the plain fixture with a test parameter.
class RayPoseTest : public PhysicsQueryTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(RayPoseTest, HitsTheRotatedAndScaledShape) {
    const PoseCase& c = GetParam();
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform().localScale = c.parentScale;
    // Made as a child, so both scales combine in the collider's world size.
    GameObject* object = scene.CreateGameObject("Shape", parent);
    object->transform().localRotation = c.rotation;
    object->transform().localScale = c.scale;
    switch (c.shape) {
        case PoseCase::Shape::Box: object->AddComponent<BoxCollider>(); break;  // 1 x 1 x 1
        case PoseCase::Shape::Capsule: {
            auto* capsule = object->AddComponent<CapsuleCollider>();
            capsule->radius = 0.5f;
            capsule->height = 3.0f;  // caps centred at +-1 along its axis
            capsule->direction = CapsuleCollider::Direction::Z;
            break;
        }
        case PoseCase::Shape::Sphere: object->AddComponent<SphereCollider>(); break;  // radius 0.5
    }
    // The capsule's fields were set after it was added, so the step must come before the ray.
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(c.origin, c.direction, 100, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    // Rebuilds the point from origin and distance, so a hit with the right distance but a wrong
    // point still fails.
    ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance, "point");
    ExpectNear(hit.normal, c.normal, "normal");
}

// Half the diagonal of a unit square, about 0.707: how far the corners of a cube turned 45 degrees
// reach along an axis.
const float kHalfDiagonal = std::sqrt(0.5f);
// Each component of a unit vector that lies halfway between two axes; used for the expected normal
// of the turned box.
const float kInvSqrt2 = 1.0f / std::sqrt(2.0f);
const Quaternion kNoRotation{};
const Vector3 kOne{1, 1, 1};

// For BoxTurned45 the ray at z 0.2 meets the diamond at x = -(0.707 - 0.2) = -0.507, a distance of
// 4.493. BoxStretchedAndTurnedSide passes at z 1.9, inside the half length of 2, so it still meets
// the side at x -0.5. CapsuleThickened has its radius tripled to 1.5 by the y scale, so from y 5
// the distance is 3.5. SphereOffCentre enters at x = -sqrt(0.25 - 0.09) = -0.4, and dividing
// (-0.4, 0.3) by the radius gives the normal (-0.8, 0.6).
INSTANTIATE_TEST_SUITE_P(
    Physics, RayPoseTest,
    ::testing::Values(
        // A unit cube turned 45 degrees about y is a diamond |x| + |z| <= sqrt(0.5) seen from above.
        PoseCase{"BoxTurned45", PoseCase::Shape::Box, Quaternion::Euler(0, 45, 0), kOne, kOne, {-5, 0, 0.2f}, {1, 0, 0},
                 5 - (kHalfDiagonal - 0.2f), {-kInvSqrt2, 0, kInvSqrt2}},
        // Stretched 4x along its own x, then turned so that axis lies along world z.
        PoseCase{"BoxStretchedAndTurned", PoseCase::Shape::Box, Quaternion::Euler(0, 90, 0), {4, 1, 1}, kOne,
                 {0, 0, -5}, {0, 0, 1}, 3, {0, 0, -1}},
        PoseCase{"BoxStretchedAndTurnedSide", PoseCase::Shape::Box, Quaternion::Euler(0, 90, 0), {4, 1, 1}, kOne,
                 {-5, 0, 1.9f}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        PoseCase{"BoxUnderScaledParent", PoseCase::Shape::Box, kNoRotation, kOne, {2, 2, 2}, {0, 5, 0}, {0, -1, 0}, 4,
                 {0, 1, 0}},
        PoseCase{"BoxFromBelowDiagonally", PoseCase::Shape::Box, kNoRotation, kOne, kOne, {0.3f, -5, 0.3f}, {0, 1, 0},
                 4.5f, {0, -1, 0}},
        // Capsule along its z, turned 90 degrees about x so it stands along world y.
        PoseCase{"CapsuleStandingTopCap", PoseCase::Shape::Capsule, Quaternion::Euler(90, 0, 0), kOne, kOne, {0, 5, 0},
                 {0, -1, 0}, 3.5f, {0, 1, 0}},
        PoseCase{"CapsuleStandingSide", PoseCase::Shape::Capsule, Quaternion::Euler(90, 0, 0), kOne, kOne,
                 {-5, 0.7f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        // At height 1.3 the ray meets the upper cap (centre y 1, radius 0.5): x = -sqrt(0.25 - 0.09) = -0.4.
        PoseCase{"CapsuleStandingCapEdge", PoseCase::Shape::Capsule, Quaternion::Euler(90, 0, 0), kOne, kOne,
                 {-5, 1.3f, 0}, {1, 0, 0}, 4.6f, {-0.8f, 0.6f, 0}},
        PoseCase{"CapsuleLyingEndOn", PoseCase::Shape::Capsule, kNoRotation, kOne, kOne, {0, 0, -5}, {0, 0, 1}, 3.5f,
                 {0, 0, -1}},
        // Scale 2 across the axis doubles the radius to 1; scale 0.5 along it halves the height to 1.5,
        // less than twice the radius: a ball of radius 1.
        PoseCase{"CapsuleSquashedToBall", PoseCase::Shape::Capsule, kNoRotation, {2, 1, 0.5f}, kOne, {0, 0, -5},
                 {0, 0, 1}, 4, {0, 0, -1}},
        PoseCase{"CapsuleThickened", PoseCase::Shape::Capsule, kNoRotation, {1, 3, 1}, kOne, {0, 5, 0}, {0, -1, 0},
                 3.5f, {0, 1, 0}},
        // A ball takes the largest axis of its scale.
        PoseCase{"SphereUnevenScale", PoseCase::Shape::Sphere, kNoRotation, {1, 3, 1}, kOne, {-5, 0, 0}, {1, 0, 0},
                 3.5f, {-1, 0, 0}},
        PoseCase{"SphereOffCentre", PoseCase::Shape::Sphere, kNoRotation, kOne, kOne, {-5, 0.3f, 0}, {1, 0, 0}, 4.6f,
                 {-0.8f, 0.6f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, CenterOffsetFollowsRotationAndScale) {
    auto* box = Make<BoxCollider>("Box", {10, 0, 0});
    box->center = {0, 0, 1};
    // The offset is scaled first and turned second: (0, 0, 1) becomes (0, 0, 2) and then (2, 0,
    // 0). Left unscaled, the box would start at 10 + 1 - 0.5 = 10.5 and not at 11.
    box->transform().localScale = {1, 1, 2};
    box->transform().localRotation = Quaternion::Euler(0, 90, 0);  // local +z becomes world +x
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::kEverything, hit));
    // Centre at x = 10 + 2, half length 1 along world x.
    EXPECT_NEAR(hit.distance, 11, kTol);
}

// A ball of radius 0.5 near a unit cube at the origin, whose corner is at (0.5, 0.5, 0.5).
struct OverlapCase {
    const char* name;
    Vector3 center;
    bool touches;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlapBoxTest : public PhysicsQueryTest, public ::testing::WithParamInterface<OverlapCase> {};

const Vector3 kCorner{0.5f, 0.5f, 0.5f};
// Unit length, so a factor on it is the exact distance from the corner.
const Vector3 kDiagonal = Vector3{1, 1, 1}.Normalized();

TEST_P(OverlapBoxTest, FindsTheBoxOnlyWhenTheBallTouchesIt) {
    Make<BoxCollider>("Box", {0, 0, 0});
    world.Step();
    // Uses the default mask and trigger setting; the box is solid and on layer 0.
    const auto found = physics.OverlapSphere(GetParam().center, 0.5f);
    EXPECT_EQ(found.size(), GetParam().touches ? 1u : 0u);
}

// Every miss here has overlapping bounding boxes: only an exact test tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapBoxTest,
    ::testing::Values(OverlapCase{"InsideTheBox", {0.1f, 0, 0}, true},
                      OverlapCase{"JustTouchingAFace", {0.99f, 0, 0}, true},
                      OverlapCase{"JustOffAFace", {1.01f, 0, 0}, false},
                      OverlapCase{"JustTouchingTheCorner", kCorner + kDiagonal * 0.49f, true},
                      OverlapCase{"JustOffTheCorner", kCorner + kDiagonal * 0.51f, false},
                      OverlapCase{"OffTheCornerWellInsideTheBounds", kCorner + kDiagonal * 0.6f, false},
                      OverlapCase{"JustOffAnEdge", Vector3{0.5f, 0.5f, 0} + Vector3{1, 1, 0}.Normalized() * 0.51f, false},
                      OverlapCase{"JustTouchingAnEdge", Vector3{0.5f, 0.5f, 0} + Vector3{1, 1, 0}.Normalized() * 0.49f,
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, OverlapSphereFindsExactlyTheCollidersItTouches) {
    Make<SphereCollider>("BallTouching", {1.95f, 0, 0});       // gap 0.95 < 0.5 + 0.5
    Make<SphereCollider>("BallApart", {0, 2.05f, 0});          // gap 2.05 > 1.5 + 0.5
    Make<CapsuleCollider>("CapsuleTouching", {0, 0, 1.95f});   // upright, side at z 1.45
    Make<CapsuleCollider>("CapsuleApart", {-2.05f, 0, 0});     // side at x -1.55
    auto* turned = Make<BoxCollider>("TurnedBoxApart", {1.6f, 1.6f, 0});
    // The centre is 1.6 * sqrt(2) = 2.263 from the origin and the turned face is 0.5 nearer, at
    // 1.763, outside the ball's 1.5. The bounds begin at 1.6 - 0.707 = 0.893 on x and y, so a test
    // of bounds alone would report it.
    turned->transform().localRotation = Quaternion::Euler(0, 0, 45);  // bounds overlap the ball, the box does not
    // Its top is at y -1.4, within reach, so only the trigger flag keeps it out of the results.
    Make<BoxCollider>("ZoneTouching", {0, -1.9f, 0})->isTrigger = true;
    Make<BoxCollider>("WallOtherLayer", {0, 0, -1.5f}, 6);
    world.Step();

    // The inverted bit selects each layer but 6, which leaves out a wall that does touch.
    const auto found = physics.OverlapSphere({0, 0, 0}, 1.5f, ~LayerMask::LayerBit(6));
    EXPECT_EQ(Names(found), (std::vector<std::string>{"BallTouching", "CapsuleTouching"}));
    const auto withTriggers = physics.OverlapSphere({0, 0, 0}, 1.5f, LayerMask::kEverything, true);
    EXPECT_EQ(Names(withTriggers),
              (std::vector<std::string>{"BallTouching", "CapsuleTouching", "WallOtherLayer", "ZoneTouching"}));

    std::vector<Collider*> reused = {nullptr, nullptr};
    // The two null entries must be gone afterwards. The wall is counted because the mask now
    // includes layer 6; the trigger zone still is not.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.5f, LayerMask::kEverything, reused), 3);
    EXPECT_EQ(Names(reused), (std::vector<std::string>{"BallTouching", "CapsuleTouching", "WallOtherLayer"}));
    // A negative radius finds nothing, even around a point with colliders close by.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeePosesFromTheStepOrAnExplicitSync) {
    auto* ball = Make<SphereCollider>("Ball", {5, 0, 0});
    RaycastHit hit;
    // No step has run yet: adding the collider is enough to place it at its current transform.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit)) << "posed when enabled";

    ball->transform().localPosition = {0, 5, 0};
    // The ray still hits the old place, because moving a transform does not reach physics by
    // itself.
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit)) << "not yet synced";
    physics.SyncTransforms();
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    EXPECT_EQ(physics.OverlapSphere({0, 5, 0}, 0.1f).size(), 1u);

    ball->radius = 2;
    world.Step();
    // With radius 2 the ball's underside is at y 3, just where the probe's reach ends. With the
    // old radius of 0.5 it would be at 4.5 and the probe would find nothing.
    EXPECT_EQ(physics.OverlapSphere({0, 2.9f, 0}, 0.1f).size(), 1u) << "a new radius is taken at the step";
}

TEST_F(PhysicsQueryTest, DisabledCollidersLeaveTheWorld) {
    auto* ball = Make<SphereCollider>("Ball", {5, 0, 0});
    EXPECT_EQ(physics.colliderCount(), 1u);
    RaycastHit hit;
    ball->SetEnabled(false);
    // No step lies between the switch and the count, so a collider must leave and rejoin the world
    // at once.
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    ball->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    // Deactivating the object has the same effect as disabling its collider.
    ball->gameObject().SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
    // Active again before it is destroyed, so the final count shows that destruction itself
    // removes the collider.
    ball->gameObject().SetActive(true);
    scene.Destroy(&ball->gameObject());
    // The count is read only after the step that follows Destroy.
    world.Step();
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::kEverything, hit));
}

TEST_F(PhysicsQueryTest, AnObjectMovedToAnotherLayerIsQueriedByItsNewLayer) {
    auto* ball = Make<SphereCollider>("Ball", {5, 0, 0}, 2);
    RaycastHit hit;
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::LayerBit(2), hit));
    // Neither a step nor a sync follows: unlike a pose, the new layer must apply to the very next
    // query.
    ball->gameObject().layer = 7;
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::LayerBit(2), hit));
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerMask::LayerBit(7), hit));
}

}  // namespace
