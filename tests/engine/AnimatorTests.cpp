/*
 * Tests the Animator component by stepping a world with a fixed clock and reading back state,
 * normalized time and transition progress. Play switches a layer at once, CrossFade blends over a
 * number of seconds, and each world step moves the states forward. The expected values are elapsed
 * seconds divided by the state's length, and the steps are chosen so that floats hold them
 * exactly.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// Frames of 0.25 s; "Run" loops every second, "CastEnd" lasts half a second once.
class AnimatorTest : public ::testing::Test {
protected:
    // One step advances Idle by 0.125, Run by 0.25 and CastEnd by 0.5 of its length.
    AnimatorTest() {
        world.time().UseManualClock(0.25f);
        anim = world.scene().CreateGameObject("Model")->AddComponent<Animator>();
        anim->AddState("Idle", 2.0f);
        anim->AddState("Run", 1.0f);
        anim->AddState("CastEnd", 0.5f, false);
    }
    void Steps(int iCount) {
        for (int i = 0; i < iCount; ++i) world.Step();
    }

    World world;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayedStateAdvancesItsNormalizedTime) {
    EXPECT_EQ(anim->currentState(), "");
    anim->Play("Run");
    EXPECT_TRUE(anim->IsInState("Run"));
    Steps(2);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // Six steps make 1.5 seconds, and the value is not wrapped back to 0.5.
    Steps(4);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.5f) << "a looping state counts its cycles";
}

TEST_F(AnimatorTest, PlayKeepsACurrentStateGoingUnlessGivenATime) {
    anim->Play("Run");
    Steps(2);
    anim->Play("Run");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // An explicit time restarts the state even when it is 0; leaving the argument out means carry
    // on.
    anim->Play("Run", 0, 0.0f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    anim->Play("Run", 0, 0.75f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, AOnceStateHoldsAtItsEnd) {
    anim->Play("CastEnd", 1, 0.0f);
    // Five steps would give 2.5 without the stop at 1. The state stays current after its end.
    Steps(5);
    EXPECT_FLOAT_EQ(anim->normalizedTime(1), 1.0f);
    EXPECT_TRUE(anim->IsInState("CastEnd", 1));
    EXPECT_EQ(anim->currentState(0), "") << "layers are independent";
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePreviousState) {
    anim->Play("Idle");
    Steps(1);
    // Half a second is two steps, so progress goes 0, 0.5, done. Run already advances during the
    // blend and stands at 0.5 when it ends.
    anim->CrossFade("Run", 0.5f);
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_EQ(anim->previousState(), "Idle");
    EXPECT_FLOAT_EQ(anim->transitionProgress(), 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(anim->transitionProgress(), 0.5f);
    Steps(1);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->previousState(), "");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, CrossFadeIntoTheCurrentStateChangesNothing) {
    anim->Play("Idle");
    Steps(2);
    anim->CrossFade("Idle", 0.2f);
    EXPECT_FALSE(anim->IsInTransition());
    // Two steps of a 2-second state; a restart would show 0.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, SpeedScalesAndZeroFreezes) {
    anim->Play("Run");
    anim->speed = 2.0f;
    // 0.25 seconds at double speed moves Run by 0.5.
    Steps(1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->speed = 0.0f;
    Steps(3);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, UnscaledAnimatorIgnoresTheTimeScale) {
    anim->Play("Run");
    world.time().timeScale = 0.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    anim->useUnscaledTime = true;
    // The time scale is still 0, so this step counts through unscaled time alone.
    Steps(1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, BoolParameters) {
    // A parameter that was not set reads as false.
    EXPECT_FALSE(anim->GetBool("running"));
    anim->SetBool("running", true);
    anim->SetBool("casting", false);
    EXPECT_TRUE(anim->GetBool("running"));
    anim->SetBool("running", false);
    EXPECT_FALSE(anim->GetBool("running"));
}

TEST_F(AnimatorTest, UnknownStatesAndLayersChangeNothing) {
    anim->Play("Run");
    anim->Play("Dance");
    anim->CrossFade("Dance", 0.1f);
    // Layers count from 0, so MAX_LAYERS is the first index out of range. Neither this nor the
    // unknown state may disturb the running one.
    anim->Play("Run", AnimatorTest::anim->MAX_LAYERS);
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_EQ(anim->currentState(-1), "");
    EXPECT_FALSE(anim->HasState("Dance"));
}

}  // namespace
