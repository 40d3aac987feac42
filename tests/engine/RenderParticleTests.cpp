/*
 * Checks emission, lifetime, playback and clearing of a particle system by stepping a whole world
 * on a manual clock, so that particle counts follow from frame arithmetic. The fixture builds one
 * idle system; a test sets its fields, plays it, steps some frames and reads the result. Where a
 * rate decides the count a tolerance of one is allowed, while bursts and direct emits are compared
 * exactly. Single tests also cover the render registry and the null backend.
 */
#include <gtest/gtest.h>

#include "engine/backends/null/NullBackend.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

using namespace vornith::engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        // Each Step advances time by 0.1 s whatever the real speed, so Frames(10) is one second.
        // The expected counts below rest on this value.
        world.time().UseManualClock(0.1f);
        world.AddService<RenderRegistry>();
        system = world.scene().CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
        // The component exists before a test can set its fields; with this off it stays idle until
        // Play, when those fields are filled in.
        system->playOnAwake = false;
        // Outlasts the tests that keep it, so no particle dies there and the live count equals the
        // number emitted.
        system->startLifetime = 10.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }

    World world;
    ParticleSystem* system;
};

TEST_F(ParticleTest, EmitsAtItsRateWhilePlayingAndStopsGrowingAfterStop) {
    system->rateOverTime = 20.0f;
    Frames(3);
    EXPECT_FALSE(system->isPlaying()) << "playOnAwake off: nothing starts by itself";
    EXPECT_EQ(system->particleCount(), 0);

    system->Play();
    Frames(10);  // one second
    EXPECT_TRUE(system->isPlaying());
    EXPECT_NEAR(system->particleCount(), 20, 1);

    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    const int live = system->particleCount();
    Frames(10);
    EXPECT_EQ(system->particleCount(), live) << "stopped: existing particles live on, no new ones";
    EXPECT_TRUE(system->IsAlive());
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    system->rateOverTime = 0;
    // Lies between the fourth frame at 0.4 s and the fifth at 0.5 s, so rounding in the summed
    // frame times cannot move the death to another frame.
    system->startLifetime = 0.45f;
    system->Play();
    system->Emit(12);
    Frames(4);  // 0.4 s
    EXPECT_EQ(system->particleCount(), 12);
    Frames(1);  // 0.5 s
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleTest, NonLoopingBurstEndsPlayingOnceItsLastParticleDied) {
    system->loop = false;
    system->duration = 0.5f;
    system->rateOverTime = 0;
    // Even the longest life, 0.3 s, ends before the 0.5 s cycle does, so after five frames neither
    // a particle nor the cycle keeps the system playing.
    system->startLifetime = RandomRange(0.2f, 0.3f);
    system->bursts = {{0.0f, 30}};
    system->Play();
    Frames(1);
    EXPECT_EQ(system->particleCount(), 30);
    Frames(4);  // the cycle has ended, no second burst
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, LoopingBurstFiresOncePerCycle) {
    system->duration = 0.5f;
    system->rateOverTime = 0;
    // A cycle gives 5 + 2 = 7 particles, so one second gives 14. A third cycle's opening burst
    // fired already at the one-second mark would make it 19.
    system->bursts = {{0.0f, 5}, {0.25f, 2}};
    system->Play();
    Frames(10);  // two cycles
    EXPECT_EQ(system->particleCount(), 14);
}

TEST_F(ParticleTest, NeverHoldsMoreThanItsCapacity) {
    system->SetMaxParticles(16);
    system->rateOverTime = 1000.0f;
    system->Play();
    // Half a second at 1000 per second asks for about 500 particles, far beyond the 16 allowed.
    Frames(5);
    EXPECT_EQ(system->particleCount(), 16);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isPlaying()) << "Clear removes particles, playback goes on";
}

TEST_F(ParticleTest, StartDelayHoldsEmissionBack) {
    system->startDelay = 0.5f;
    system->rateOverTime = 10.0f;
    system->Play();
    Frames(4);
    EXPECT_EQ(system->particleCount(), 0);
    // Fifteen frames in all make 1.5 s; less the 0.5 s delay, one second is left at 10 per second.
    Frames(11);
    EXPECT_NEAR(system->particleCount(), 10, 1);
}

TEST_F(ParticleTest, PauseByTimeScaleUnlessUnscaled) {
    system->rateOverTime = 10.0f;
    system->Play();
    world.time().timeScale = 0;
    Frames(10);
    EXPECT_EQ(system->particleCount(), 0);
    // The time scale is still 0, so new particles can only come from unscaled time. The second
    // spent paused is not made up for: about 10 are expected, not 20.
    system->useUnscaledTime = true;
    Frames(10);
    EXPECT_NEAR(system->particleCount(), 10, 1);
}

TEST_F(ParticleTest, PlayOnAwakeStartsOnTheFirstFrameAndDeactivationClears) {
    GameObject* object = world.scene().CreateGameObject("Smoke");
    auto* smoke = object->AddComponent<ParticleSystem>();
    smoke->rateOverTime = 10.0f;
    Frames(5);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_GT(smoke->particleCount(), 0);
    EXPECT_TRUE(world.GetService<RenderRegistry>().particleSystems.Contains(smoke));

    // No frame is stepped before the checks, so this call itself has to stop, clear and unregister
    // the system.
    object->SetActive(false);
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_EQ(smoke->particleCount(), 0);
    EXPECT_FALSE(world.GetService<RenderRegistry>().particleSystems.Contains(smoke));

    object->SetActive(true);
    Frames(1);
    EXPECT_TRUE(smoke->isPlaying()) << "re-enabled with playOnAwake: starts again";
}

TEST_F(ParticleTest, GravityPullsDownAndLifeTintFadesOut) {
    system->rateOverTime = 0;
    system->startSpeed = 0.0f;
    system->shapeRadius = 0;
    system->gravityModifier = 1.0f;
    system->startLifetime = 2.0f;
    system->Play();
    system->Emit(1);
    // One second is half of the 2 s lifetime, hence the alpha of 0.5.
    Frames(10);
    ASSERT_EQ(system->particleCount(), 1);
    const Particle& p = system->particles()[0];
    EXPECT_LT(p.position.y, -3.0f);
    EXPECT_NEAR(system->ColorOf(p).a, 0.5f, 0.01f);
}

// Headless, nothing draws a path: particles live and die as in a window but stay where they were born.
TEST_F(ParticleTest, WithTheHeadlessBackendParticlesAgeAndDieWithoutMoving) {
    world.AddService<Screen>();
    NullBackend backend(0);
    ASSERT_TRUE(backend.Start(world, {}));
    system->rateOverTime = 0;
    system->startSpeed = 3.0f;
    system->shapeRadius = 0;
    system->gravityModifier = 1.0f;
    system->startLifetime = 2.0f;
    system->Play();
    system->Emit(1);
    const Vector3 born = system->particles()[0].position;
    Frames(10);
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_EQ(system->particles()[0].position, born);
    // Makes 21 frames, 2.1 s, just past the 2 s lifetime.
    Frames(11);
    EXPECT_EQ(system->particleCount(), 0);
    backend.Shutdown();
}

TEST_F(ParticleTest, LocalSpaceParticlesFollowTheirObject) {
    system->simulationSpace = ParticleSpace::Local;
    system->rateOverTime = 0;
    system->startSpeed = 0.0f;
    system->shapeRadius = 0;
    system->Play();
    system->Emit(1);
    // The object moves after the emit and no frame follows, so the world position has to be worked
    // out from the transform at the time of asking.
    system->transform().localPosition = {5, 0, 0};
    EXPECT_NEAR(system->WorldPositionOf(system->particles()[0]).x, 5.0f, 1e-4f);
}

}  // namespace
