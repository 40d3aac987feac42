/*
 * Checks that the match camera follows a hero without leaving the arena box. ArenaBounds::Clamp is
 * first called directly with a table of targets, so a wrong limit shows up without any world. The
 * fixture then puts a GameCamera on the rig's camera object and feeds it through a Subject whose
 * hero and box pointers the tests set. SnapInstant is expected to move the camera within the call,
 * while ordinary following needs the world to be stepped with Frames.
 */
#include <gtest/gtest.h>

#include "CameraWorld.h"
#include "camera/ArenaBounds.h"
#include "camera/GameCamera.h"
#include "engine/core/Transform.h"

namespace vornith::cameratest {
namespace {

using engine::Vector3;

// Both expectation tables are worked out for this value and the fixture copies it into Offset_Z,
// so changing it means recomputing their z columns.
constexpr float OFFSET_Z = -10.0f;

// m_kTarget is the wanted camera position with the offset already in it, not the position of the
// hero.
struct ClampCase {
    const char* m_szName;
    Vector3 m_kCenter;
    Vector3 m_kTarget;
    Vector3 m_kExpected;
};

// A 24 by 24 box; the camera sits 10 behind what it looks at, so the z limits are -22 and 2 around the centre.
const ClampCase CLAMP_CASES[] = {
    {"inside", {0, 0, 0}, {3, 14, -5}, {3, 14, -5}},
    {"past the right side", {0, 0, 0}, {20, 14, -5}, {12, 14, -5}},
    {"past the left side", {0, 0, 0}, {-13, 14, -5}, {-12, 14, -5}},
    {"past the front, shifted by the offset", {0, 0, 0}, {0, 14, 5}, {0, 14, 2}},
    {"past the back, shifted by the offset", {0, 0, 0}, {0, 14, -30}, {0, 14, -22}},
    {"corner", {0, 0, 0}, {-40, 14, 40}, {-12, 14, 2}},
    {"height is never clamped", {0, 0, 0}, {0, 90, 0}, {0, 90, 0}},
    {"a box away from the origin", {100, 0, 50}, {0, 14, 0}, {88, 14, 28}},
};

// In the last case x is held to 100 - 12 = 88 and z to 50 - 12 - 10 = 28, which shows that the
// limits move with the centre.
TEST(ArenaBoundsTest, KeepsTheCameraInsideTheBox) {
    for (const ClampCase& c : CLAMP_CASES) {
        ArenaBounds bounds;
        bounds.m_kCenter = c.m_kCenter;
        // The box is 1 high while the targets sit at 14 and 90, so a clamp that used y would fail
        // every case.
        bounds.m_kSize = {24, 1, 24};
        const Vector3 at = bounds.Clamp(c.m_kTarget, OFFSET_Z);
        EXPECT_NEAR(at.x, c.m_kExpected.x, 1e-4f) << c.m_szName;
        EXPECT_NEAR(at.y, c.m_kExpected.y, 1e-4f) << c.m_szName;
        EXPECT_NEAR(at.z, c.m_kExpected.z, 1e-4f) << c.m_szName;
    }
}

// Answers with whatever its pointers hold at the time of the call, so a test can swap the hero or
// the box after the camera component has been built.
class Subject : public CameraSubject {
public:
    const engine::Transform* FollowedHero() const override { return m_pHero; }
    const engine::Transform* ArenaBox() const override { return m_pBox; }

    const engine::Transform* m_pHero = nullptr;
    const engine::Transform* m_pBox = nullptr;
};

class GameCameraTest : public ::testing::Test {
protected:
    // The hero object is created but not handed to the subject. FollowedHero therefore returns
    // null until a test sets m_pHero, and the test without a hero relies on that.
    GameCameraTest() {
        engine::Scene& scene = m_kRig.m_kWorld.scene();
        m_pHero = scene.CreateGameObject("TheHero");
        engine::GameObject* box = scene.CreateGameObject("MaxDistance");
        box->transform().localScale = {24, 1, 24};
        m_kSubject.m_pBox = &box->transform();
        m_pFollow = m_kRig.m_pCamera->AddComponent<GameCamera>(m_kSubject);
        m_pFollow->Offset_Y = 14.0f;
        m_pFollow->Offset_Z = OFFSET_Z;
    }
    Vector3 CameraAt() const { return m_kRig.m_pCamera->transform().position(); }

    CameraWorld m_kRig;
    Subject m_kSubject;
    engine::GameObject* m_pHero = nullptr;
    GameCamera* m_pFollow = nullptr;
};

// Exact equality is meant here: with no hero neither the snap nor the five frames may write the
// position, not even a rounded copy of it.
TEST_F(GameCameraTest, WithoutAHeroTheCameraStaysWhereItIs) {
    m_kRig.m_pCamera->transform().SetPosition({1, 2, 3});
    m_pFollow->SnapInstant();
    m_kRig.Frames(5);
    EXPECT_EQ(CameraAt(), (Vector3{1, 2, 3}));
}

// The hero at x = 30 is beyond the limit of 12, so the snap lands on 12. Its z of 0 gives -10,
// inside -22..2, and y is 0 + 14.
TEST_F(GameCameraTest, SnapJumpsToTheClampedTargetOnceThenFollowingBlends) {
    m_kSubject.m_pHero = &m_pHero->transform();
    m_pHero->transform().SetPosition({30, 0, 0});
    m_pFollow->SnapInstant();
    EXPECT_EQ(CameraAt(), (Vector3{12, 14, OFFSET_Z}));
    EXPECT_FALSE(m_pFollow->snapInstantly);

    // One frame closes frame time x speed of the way.
    m_pHero->transform().SetPosition({0, 0, 0});
    m_kRig.Frames(1);
    // The target x is now 0, so after one step the camera still has 1 - blend of its 12 units to
    // go.
    const float blend = FRAME * GameCamera::DEFAULT_CAM_SPEED;
    EXPECT_NEAR(CameraAt().x, 12.0f * (1.0f - blend), 1e-4f);

    // Each step closes a share of what is left, so the camera approaches the target without a
    // fixed arrival time. 200 frames are 4 seconds, and the checks allow a small remainder.
    m_kRig.Frames(200);
    EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);
    EXPECT_NEAR(CameraAt().z, OFFSET_Z, 1e-3f);
}

struct FollowCase {
    const char* m_szName;
    Vector3 m_kHero;
    Vector3 m_kCamera;
};

// The arena's box as a map places it, away from the origin: centred at (40, 0, 20), 16 wide and 30 deep, so the
// camera's x stays within 32..48 and its z, 10 behind the hero, within 5 - 10 and 35 - 10.
const FollowCase FOLLOW_CASES[] = {
    {"in the middle", {40, 0, 20}, {40, 14, 10}},
    {"inside, off centre", {44, 0, 25}, {44, 14, 15}},
    {"past the left side", {20, 0, 20}, {32, 14, 10}},
    {"past the right side", {60, 0, 20}, {48, 14, 10}},
    {"far in front: the front edge less the offset", {40, 0, 80}, {40, 14, 25}},
    {"far behind: the back edge less the offset", {40, 0, -50}, {40, 14, -5}},
    {"just inside the front edge", {40, 0, 34}, {40, 14, 24}},
    {"on the back edge", {40, 0, 5}, {40, 14, -5}},
    {"a corner", {0, 0, 99}, {32, 14, 25}},
    {"the height follows the hero, never clamped", {40, 30, 20}, {40, 44, 10}},
};

TEST_F(GameCameraTest, TheCameraFollowsTheHeroOnlyAsFarAsTheArenaBoxLets) {
    engine::GameObject* box = m_kRig.m_kWorld.scene().CreateGameObject("FarMaxDistance");
    box->transform().SetPosition({40, 0, 20});
    box->transform().localScale = {16, 1, 30};
    // The component was built with the 24 by 24 box. Swapping the pointer now requires it to take
    // the box from the subject again when it snaps.
    m_kSubject.m_pBox = &box->transform();
    m_kSubject.m_pHero = &m_pHero->transform();
    for (const FollowCase& c : FOLLOW_CASES) {
        m_pHero->transform().SetPosition(c.m_kHero);
        // Snapping for each row removes the blend, so the result does not depend on where the
        // previous row left the camera, and no world step is needed.
        m_pFollow->SnapInstant();
        EXPECT_NEAR(CameraAt().x, c.m_kCamera.x, 1e-3f) << c.m_szName;
        EXPECT_NEAR(CameraAt().y, c.m_kCamera.y, 1e-3f) << c.m_szName;
        EXPECT_NEAR(CameraAt().z, c.m_kCamera.z, 1e-3f) << c.m_szName;
    }
}

}  // namespace
}  // namespace vornith::cameratest
