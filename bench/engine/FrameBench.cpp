#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <new>
#include <string>

#include "engine/render/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/core/Routines.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/World.h"

// Every heap allocation of the process is counted: operator new is replaced, and malloc is interposed for the
// C and C-style libraries underneath (the collision library, SQLite).
namespace {
std::atomic<uint64_t> g_iAllocations{0};

void Count() { g_iAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

namespace {
void* CountedNew(std::size_t size) {
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t size, std::align_val_t align) {
    Count();
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedNew(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedNew(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace vornith::engine;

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
        transform().Rotate({0, 90.0f * dt, 0});
        transform().localPosition.y = std::sin(m_fPhase);
        if (m_pInput->GetPointerDown()) transform().localPosition.x += 1;
    }

private:
    Input* m_pInput = nullptr;
    float m_fPhase = 0;
};

Routine WaitLong(Animator* animator) {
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
        if (i % (OBJECTS / COLLIDERS) == 0 && colliders < COLLIDERS) AddCollider(*object, colliders++);
    }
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
    const uint64_t before = g_iAllocations.load();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(g_iAllocations.load() - before) /
                                                            static_cast<double>(state.iterations()));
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
