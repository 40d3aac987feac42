/*
 * Checks the menus' camera: it closes a share of the distance to a target pose per frame, turns at
 * a capped rate and can go back to where it started. The fixture places the camera and then adds
 * OffgameCamera; the tests give it a pose, step the manual clock and compare position and angle.
 */
#include <gtest/gtest.h>

#include "CameraWorld.h"
#include "camera/OffgameCamera.h"
#include "engine/core/Transform.h"

namespace vornith::cameratest {
namespace {

using engine::Quaternion;
using engine::Vector3;

class OffgameCameraTest : public ::testing::Test {
protected:
    OffgameCameraTest() {
        // Placed before the component is added; ReturnToRest is later expected to bring the camera
        // back to this spot.
        m_kRig.m_pCamera->transform().SetPosition({0, 2, 10});
        m_pCamera = m_kRig.m_pCamera->AddComponent<OffgameCamera>();
    }
    Vector3 At() const { return m_kRig.m_pCamera->transform().position(); }
    Quaternion Facing() const { return m_kRig.m_pCamera->transform().rotation(); }

    CameraWorld m_kRig;
    OffgameCamera* m_pCamera = nullptr;
};

TEST_F(OffgameCameraTest, WithoutAPoseTheMenusCameraStaysPut) {
    m_kRig.Frames(30);
    EXPECT_EQ(At(), (Vector3{0, 2, 10}));
}

TEST_F(OffgameCameraTest, ItGlidesToAPoseAndTurnsAtMostFourDegreesASecond) {
    const Quaternion turned = Quaternion::Euler({0, 30, 0});
    m_pCamera->SetTargetPose({10, 2, 10}, turned);
    m_kRig.Frames(1);
    // Each frame closes 4 x frame time of the way left.
    const float share = OffgameCamera::MOVE_RATE * FRAME;
    EXPECT_NEAR(At().x, 10.0f * share, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Facing()), OffgameCamera::TURN_RATE * FRAME, 1e-2f);
    m_kRig.Frames(1);
    // The shares compound: after two frames (1 - share) squared of the way is left, so the second
    // step is shorter than the first.
    EXPECT_NEAR(At().x, 10.0f * (1.0f - (1.0f - share) * (1.0f - share)), 1e-4f);

    m_kRig.Frames(200);
    EXPECT_NEAR(At().x, 10.0f, 1e-3f);
    // 1 + 1 + 200 frames have run, which is 4.04 s and about 16 of the 30 degrees, although the
    // position has already arrived.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Facing()), OffgameCamera::TURN_RATE * FRAME * 202, 0.05f)
        << "still turning: 30 degrees take 7.5 s";

    m_pCamera->ReturnToRest();
    // 500 frames are 10 s, more than the 4.04 s needed to undo the turn at the same rate.
    m_kRig.Frames(500);
    EXPECT_NEAR(Vector3::Distance(At(), {0, 2, 10}), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Facing()), 0.0f, 0.05f);
}

TEST_F(OffgameCameraTest, AHiddenMenusCameraDoesNotMove) {
    m_pCamera->SetTargetPose({10, 2, 10}, Quaternion::identity());
    m_kRig.m_pCamera->SetActive(false);
    m_kRig.Frames(20);
    EXPECT_EQ(At(), (Vector3{0, 2, 10}));
}

}  // namespace
}  // namespace vornith::cameratest
