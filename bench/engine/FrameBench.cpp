/*
 * Measures what one World::Step costs with a thousand moving objects and with an empty scene, and
 * how many heap allocations it makes. BuildWorld fixes the clock, adds the services and then the
 * scene, and RunFrames does the timed stepping. The services must come before the objects, since a
 * spinner looks up Input when it awakes. The idle run gives the cost of the services alone, to
 * compare with the full scene.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "AllocationCount.h"
#include "engine/core/Routines.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Animator.h"

using namespace vornith::engine;
using vornith::testsupport::AllocationCount;

namespace {

constexpr int OBJECTS = 1000;
constexpr int COLLIDERS = 50;
constexpr int TRIGGERS = 10;  // of the colliders
constexpr int WAITING_ROUTINES = 100;

// A little work per frame: turn, bob, and read the input like a game component would.
class Spinner : public Component {
public:
    void Awake() override { m_pInput = &world().GetService<Input>(); }
    void Update() override {
        const float dt = world().time().deltaTime;
        m_fPhase += dt;
        // At the fixed 1/60 s a frame this turns the object 1.5 degrees.
        transform().Rotate({0, 90.0f * dt, 0});
        transform().localPosition.y = std::sin(m_fPhase);
        if (m_pInput->GetPointerDown()) transform().localPosition.x += 1;
    }

private:
    Input* m_pInput = nullptr;
    float m_fPhase = 0;
};

Routine WaitLong(Animator* animator) {
    // With 1/60 s a frame this wait lasts 60 million frames, so the routine stays pending and the
    // frame pays only for keeping it waiting.
    co_await WaitForSeconds(1e6f);
    animator->Play("Idle");
}

// Every twentieth spinner carries a collider; the bobbing moves them through each other's triggers.
void AddCollider(GameObject& object, int iIndex) {
    Collider* collider = nullptr;
    switch (iIndex % 3) {
        case 0: collider = object.AddComponent<SphereCollider>(); break;
        case 1: collider = object.AddComponent<CapsuleCollider>(); break;
        default: collider = object.AddComponent<BoxCollider>(); break;
    }
    collider->isTrigger = iIndex < TRIGGERS;
}

// The engine services of a client, a scene of the given size and some routines waiting.
void BuildWorld(World& world, int iObjects) {
    // Each frame advances game time by the same amount however long it really took, so the
    // workload doesn't depend on the machine's speed.
    world.time().UseManualClock(1.0f / 60.0f);
    world.AddService<Platform>(world);
    world.AddService<Input>(world);
    world.AddService<Physics>(world);
    world.AddService<Routines>(world);
    int colliders = 0;
    for (int i = 0; i < iObjects; ++i) {
        GameObject* object = world.scene().CreateGameObject("Spinner " + std::to_string(i));
        object->transform().localPosition = {static_cast<float>(i % 40), 0, static_cast<float>(i / 40)};
        object->AddComponent<Spinner>();
        // With 1000 objects the divisor is 20: objects 0, 20, 40 up to 980 get the 50 colliders,
        // and the first ten of them, objects 0 to 180, are triggers.
        if (i % (OBJECTS / COLLIDERS) == 0 && colliders < COLLIDERS) AddCollider(*object, colliders++);
    }
    // The idle world ends here, with its services but no model, routines or first steps.
    if (iObjects == 0) return;
    GameObject* model = world.scene().CreateGameObject("Model");
    auto* animator = model->AddComponent<Animator>();
    animator->AddState("Idle", 2.0f);
    animator->AddState("Run", 1.0f);
    animator->Play("Run");
    for (int i = 0; i < WAITING_ROUTINES; ++i) animator->StartRoutine(WaitLong(animator));
    // The first frames start every component.
    world.Step();
    world.Step();
}

void RunFrames(benchmark::State& state, World& world) {
    // Read after BuildWorld, so that setting up the scene isn't counted as part of the frames.
    const uint64_t before = AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameWithThousandObjects(benchmark::State& state) {
    World world;
    BuildWorld(world, OBJECTS);
    RunFrames(state, world);
}
BENCHMARK(BM_FrameWithThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    World world;
    BuildWorld(world, 0);
    RunFrames(state, world);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
