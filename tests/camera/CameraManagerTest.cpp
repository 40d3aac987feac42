/*
 * Drives a CameraManager on a test camera frame by frame and checks its two effects, the shake
 * offset and the field of view easing. StartShake or OnStartFovEasing sets an effect going, the
 * rig's frames advance it, and the tests read the manager's state and the camera in between. A
 * frame lasts 0.02 s, so frame counts stand for times. A negative fovEasingStartTime means that no
 * easing is running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraWorld.h"
#include "camera/CameraManager.h"
#include "engine/core/Transform.h"

namespace vornith::cameratest {
namespace {

using engine::Vector3;
using ShakeTypes = CameraManager::ShakeTypes;
using EasingTypes = CameraManager::EasingTypes;

class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() : m_pManager(m_kRig.m_pCamera->AddComponent<CameraManager>(7u)) { m_kRig.Frames(1); }
    float Now() { return m_kRig.m_kWorld.time().time; }
    float Fov() const { return m_kRig.m_pCamera->GetComponent<engine::Camera>()->fieldOfView; }

    // The rig must be declared before m_pManager, because the constructor adds the component to
    // the rig's camera while it initialises the pointer.
    CameraWorld m_kRig;
    CameraManager* m_pManager;
};

TEST_F(CameraManagerTest, AHitShakeRisesHoldsThenDecaysToRest) {
    // The two flags at the end choose whether the source and the target are shaken, as
    // MustShakeSource and MustShakeTarget report.
    m_pManager->StartShake(ShakeTypes::Random, 0.09f, 0.1f, 0.1f, 0.1f, true, true);
    EXPECT_TRUE(m_pManager->noiseActive);
    EXPECT_NEAR(m_pManager->noiseDir.Magnitude(), 1.0f, 1e-4f);

    float previous = 0.0f;
    // Four frames take 0.08 s, still short of the 0.1 s hold; the two frames after the loop bring
    // the shake to 0.12 s, where it decays.
    for (int i = 0; i < 4; ++i) {
        m_kRig.Frames(1);
        EXPECT_GT(m_pManager->noiseStrength, previous) << "rising, frame " << i;
        EXPECT_LE(m_pManager->noiseStrength, 0.09f);
        previous = m_pManager->noiseStrength;
    }
    // Past the hold the strength only falls, and the target follows it down.
    m_kRig.Frames(2);
    previous = m_pManager->noiseStrength;
    int iFrames = 0;
    while (m_pManager->noiseActive && iFrames < 500) {
        m_kRig.Frames(1);
        ++iFrames;
        // Ending the shake resets its state, so this frame must not be compared; previous keeps
        // the last strength of the running shake, which has to be 0.01 or less.
        if (!m_pManager->noiseActive) break;
        EXPECT_LT(m_pManager->noiseStrength, previous) << "falling, frame " << iFrames;
        EXPECT_FLOAT_EQ(m_pManager->noiseTarget, m_pManager->noiseStrength);
        previous = m_pManager->noiseStrength;
    }
    EXPECT_FALSE(m_pManager->noiseActive);
    EXPECT_LE(previous, 0.01f + 1e-6f);
    EXPECT_EQ(m_pManager->noise, Vector3::zero());
    EXPECT_EQ(m_pManager->noiseTarget, 0.0f);
    EXPECT_EQ(m_pManager->Noise(), Vector3::zero());
}

TEST_F(CameraManagerTest, TheDirectionChangesAtStartAndEveryTenthOfASecond) {
    m_pManager->StartShake(ShakeTypes::Horizontal, 0.09f, 0.1f, 0.1f, 0.1f, true, true);
    EXPECT_EQ(m_pManager->noiseDir, (Vector3{-1, 0, 0}));
    const float turn = m_pManager->nextNoiseDirTime;
    EXPECT_NEAR(turn, Now() + 0.1f, 1e-5f);
    // The turn comes on the first frame strictly later than nextNoiseDirTime; a frame that lands
    // exactly on it still has the old direction.
    while (Now() <= turn) {
        EXPECT_EQ(m_pManager->noiseDir, (Vector3{-1, 0, 0}));
        m_kRig.Frames(1);
    }
    EXPECT_EQ(m_pManager->noiseDir, (Vector3{1, 0, 0}));
}

// A type's two directions need not cancel out: MoreLeft goes -1.1 and then 0.9, a net -0.2 per
// pair, so the shake leans to that side.
struct DirectionCase {
    ShakeTypes m_eType;
    Vector3 m_kFirst;
    Vector3 m_kSecond;
};

TEST_F(CameraManagerTest, EachTypeGoesBackAndForthItsOwnWay) {
    const DirectionCase CASES[] = {
        {ShakeTypes::Horizontal, {-1, 0, 0}, {1, 0, 0}},      {ShakeTypes::MoreLeft, {-1.1f, 0, 0}, {0.9f, 0, 0}},
        {ShakeTypes::MoreRight, {1.1f, 0, 0}, {-0.9f, 0, 0}}, {ShakeTypes::Vertical, {0, -1, 0}, {0, 1, 0}},
        {ShakeTypes::MoreDown, {0, -1.1f, 0}, {0, 0.9f, 0}},  {ShakeTypes::MoreUp, {0, 1.1f, 0}, {0, -0.9f, 0}},
    };
    for (const DirectionCase& c : CASES) {
        m_pManager->EndShakeImmediately();
        m_pManager->StartShake(c.m_eType, 0.1f, 1.0f, 0.0f, 0.0f, true, true);
        EXPECT_EQ(m_pManager->noiseDir, c.m_kFirst) << static_cast<int>(c.m_eType);
        // Six frames are 0.12 s, past the first turn at 0.1 s and before a second one at 0.2 s.
        m_kRig.Frames(6);
        EXPECT_EQ(m_pManager->noiseDir, c.m_kSecond) << static_cast<int>(c.m_eType);
    }
    // None keeps whatever direction there was.
    m_pManager->StartShake(ShakeTypes::None, 0.2f, 1.0f, 0.0f, 0.0f, false, true);
    // Strength 0.2 beats the running 0.1, which still has 0.88 s of hold, so the None shake is
    // accepted. The direction left over is the second one of the last row, (0, -0.9, 0).
    EXPECT_EQ(m_pManager->noiseDir, CASES[5].m_kSecond);
    EXPECT_FALSE(m_pManager->MustShakeSource());
    EXPECT_TRUE(m_pManager->MustShakeTarget());
}

TEST_F(CameraManagerTest, AWeakerShakeIsDroppedOnlyWhileTheRunningOneHoldsLongerThanATenth) {
    m_pManager->StartShake(ShakeTypes::Random, 0.09f, 0.5f, 0.1f, 0.1f, true, true);
    m_pManager->StartShake(ShakeTypes::Random, 0.055f, 0.1f, 0.1f, 0.1f, false, false);
    EXPECT_FLOAT_EQ(m_pManager->noiseTarget, 0.09f);
    EXPECT_TRUE(m_pManager->MustShakeSource());

    // 0.02 s into a 0.1 s shake, 0.08 s of hold are left: the weaker one replaces it.
    m_pManager->StartShake(ShakeTypes::Random, 0.09f, 0.1f, 0.1f, 0.1f, true, true);
    // The second 0.09 shake replaced the first because an equal strength is not weaker. Had it
    // been dropped, 0.48 s of hold would remain and the next call would be dropped too.
    m_kRig.Frames(1);
    m_pManager->StartShake(ShakeTypes::Random, 0.055f, 0.1f, 0.1f, 0.1f, false, true);
    EXPECT_FLOAT_EQ(m_pManager->noiseTarget, 0.055f);
    EXPECT_FALSE(m_pManager->MustShakeSource());
}

TEST_F(CameraManagerTest, TheNoiseDisplacesTheCameraEveryFrame) {
    m_pManager->StartShake(ShakeTypes::Vertical, 0.5f, 1.0f, 0.0f, 0.0f, true, true);
    const Vector3 before = m_kRig.m_pCamera->transform().position();
    m_kRig.Frames(1);
    // Noise() read after the frame is the offset that frame added; a vertical shake begins
    // downwards, hence the negative y.
    const Vector3 noise = m_pManager->Noise();
    EXPECT_LT(noise.y, 0.0f);
    EXPECT_NEAR(m_kRig.m_pCamera->transform().position().y, before.y + noise.y, 1e-5f);
}

TEST_F(CameraManagerTest, EndingAShakeStopsItAtOnceOrLetsItFall) {
    m_pManager->StartShake(ShakeTypes::Random, 0.1f, 1.0f, 0.0f, 0.0f, true, true);
    m_kRig.Frames(2);
    m_pManager->EndShakeImmediately();
    // No frame runs after the call, so the call itself has to clear the offset.
    EXPECT_EQ(m_pManager->Noise(), Vector3::zero());
    EXPECT_FALSE(m_pManager->noiseActive);
    EXPECT_NEAR(m_pManager->noiseEndTime, Now(), 1e-6f);

    m_pManager->StartShake(ShakeTypes::Random, 0.1f, 1.0f, 0.0f, 0.0f, true, true);
    m_pManager->EndShake();
    EXPECT_FALSE(m_pManager->noiseActive);
    EXPECT_NEAR(m_pManager->noiseEndTime, Now(), 1e-6f);
}

struct LerpCase {
    float m_fSeconds;
    float m_fFov;
};

TEST_F(CameraManagerTest, ALinearFovEasingEndsExactlyOnTarget) {
    m_pManager->OnStartFovEasing(70.0f, EasingTypes::Lerp, 0.5f);
    // From 50: 40 degrees per second, reaching 70 at 0.5 s and ending there.
    const LerpCase CASES[] = {{0.1f, 54.0f}, {0.2f, 58.0f}, {0.4f, 66.0f}, {0.5f, 70.0f}};
    float elapsed = 0.0f;
    for (const LerpCase& c : CASES) {
        // The rows hold times since the start, so only the difference is stepped: from 0.1 to 0.2
        // s is 5 frames. Rounding matters because a quotient just below 5 would be cut to 4.
        const int iFrames = static_cast<int>(std::lround((c.m_fSeconds - elapsed) / FRAME));
        m_kRig.Frames(iFrames);
        elapsed = c.m_fSeconds;
        EXPECT_NEAR(Fov(), c.m_fFov, 1e-2f) << "at " << c.m_fSeconds << " s";
    }
    EXPECT_LT(m_pManager->fovEasingStartTime, 0.0f);
    EXPECT_FLOAT_EQ(Fov(), 70.0f);
    m_kRig.Frames(5);
    EXPECT_FLOAT_EQ(Fov(), 70.0f);
}

TEST_F(CameraManagerTest, ASteppedFovEasingJumpsAtTheEnd) {
    m_pManager->OnStartFovEasing(30.0f, EasingTypes::None, 0.2f);
    // Nine frames are 0.18 s and eleven are 0.22 s; the tenth falls on the 0.2 s end itself, where
    // float error could decide either way.
    m_kRig.Frames(9);
    EXPECT_FLOAT_EQ(Fov(), 50.0f);
    m_kRig.Frames(2);
    EXPECT_FLOAT_EQ(Fov(), 30.0f);
    EXPECT_LT(m_pManager->fovEasingStartTime, 0.0f);
}

TEST_F(CameraManagerTest, ASmoothFovEasingApproachesTheTargetWithoutPassingIt) {
    m_pManager->OnStartFovEasing(80.0f, EasingTypes::SmoothDamp, 0.3f);
    float previous = Fov();
    // Critically damped: about 91 % of the way after twice the smoothing time, not there yet.
    for (int i = 0; i < 30; ++i) {
        m_kRig.Frames(1);
        EXPECT_GE(Fov(), previous);
        EXPECT_LE(Fov(), 80.0f);
        previous = Fov();
    }
    // Thirty frames are 0.6 s, twice the 0.3 s smoothing time. The part still to go is (1 + 4) *
    // e^-4 = 0.092, so 0.908 of the 30 degrees is done, giving about 77.2.
    EXPECT_NEAR(Fov(), 50.0f + 30.0f * 0.908f, 0.3f);
    EXPECT_GE(m_pManager->fovEasingStartTime, 0.0f) << "ends only once the value reaches 1";
    int iFrames = 0;
    // The cap turns an easing that never ends into a failed check instead of an endless loop.
    while (m_pManager->fovEasingStartTime >= 0.0f && iFrames < 2000) {
        m_kRig.Frames(1);
        ++iFrames;
    }
    EXPECT_LT(m_pManager->fovEasingStartTime, 0.0f) << "a smooth easing still ends";
    EXPECT_FLOAT_EQ(Fov(), 80.0f);

    m_pManager->OnResetSmoothdamp();
    EXPECT_EQ(m_pManager->easingSmoothDamp, 0.0f);
    EXPECT_EQ(m_pManager->easingsmoothDampVel, 0.0f);
    m_pManager->OnResetFov();
    EXPECT_FLOAT_EQ(Fov(), CameraManager::DEFAULT_FOV);
}

// Between matches the camera keeps nothing of the last one: a later match starts still and at the scene's view.
TEST_F(CameraManagerTest, RestingEndsTheShakeAndTheEasingAndGivesBackTheScenesFieldOfView) {
    m_pManager->StartShake(ShakeTypes::Random, 0.12f, 0.1f, 0.1f, 0.1f, true, true);
    m_pManager->OnStartFovEasing(80.0f, EasingTypes::SmoothDamp, 0.5f);
    m_kRig.Frames(3);
    // Both effects must be under way here, or the checks after Rest would prove nothing.
    ASSERT_GT(m_pManager->noiseStrength, 0.0f);
    ASSERT_GT(Fov(), 50.0f);
    m_pManager->Rest();
    EXPECT_FALSE(m_pManager->noiseActive);
    EXPECT_EQ(m_pManager->Noise(), Vector3::zero());
    EXPECT_LT(m_pManager->fovEasingStartTime, 0.0f);
    EXPECT_FLOAT_EQ(Fov(), 50.0f);
    const Vector3 at = m_kRig.m_pCamera->transform().position();
    m_kRig.Frames(10);
    EXPECT_EQ(m_kRig.m_pCamera->transform().position(), at) << "no offset is added any more";
    EXPECT_FLOAT_EQ(Fov(), 50.0f);

    // A smooth easing after the rest starts from nothing, not from where the last one stopped.
    m_pManager->OnStartFovEasing(60.0f, EasingTypes::SmoothDamp, 0.5f);
    m_kRig.Frames(1);
    // From zero, one 0.02 s frame covers about 0.3 % of the 10 degrees, so the view moves by only
    // some 0.03 degrees.
    EXPECT_LT(Fov(), 51.0f);
}

}  // namespace
}  // namespace vornith::cameratest
