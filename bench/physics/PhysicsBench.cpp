// Cost of the physics step and of ray and sphere queries, and heap allocations per step once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/World.h"

using namespace vornith::engine;

// Every heap allocation of the process, the collision library's included, goes through malloc.
namespace {
// Atomic because any thread may allocate. It is initialised at compile time, so allocations made
// before main find it ready.
std::atomic<long> g_iAllocations{0};
}  // namespace

// The C library's own allocator under its internal name. Calling malloc from the replacement below
// would call itself without end.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

class ContactCounter : public Component {
public:
    // Shared by all instances, so one number covers the whole arena. It also outlives an arena,
    // which is why RunSteps sets it back to zero. Each callback counts, so a contact that lasts
    // adds to it again with every stay.
    static inline long s_iContacts = 0;
    void OnTriggerEnter(Collider&) override { ++s_iContacts; }
    void OnTriggerStay(Collider&) override { ++s_iContacts; }
    void OnTriggerExit(Collider&) override { ++s_iContacts; }
};

// An arena of side 40 with colliders of the three kinds wandering on circles and triggers spread over it.
struct Arena {
    // Must stay declared before physics, whose initialiser already uses the world.
    World world;
    Physics& physics = world.AddService<Physics>(world);
    std::vector<GameObject*> movers;
    // Runs parallel to movers: entry i is the centre of the circle that mover i walks on.
    std::vector<Vector3> anchors;
    float phase = 0;

    Arena(int moving, int triggers) {
        // The fixed seed gives the same layout on every run with the same standard library, so
        // results can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-20, 20);
        for (int i = 0; i < moving; ++i) {
            GameObject* object = world.scene().CreateGameObject("Mover");
            const Vector3 anchor{coord(rng), 0, coord(rng)};
            object->transform().localPosition = anchor;
            // Layers cycle through 0 to 3 and shapes through three kinds, so all twelve
            // combinations appear among the first twelve movers. Of 100 movers 34 are spheres, 33
            // capsules and 33 boxes.
            object->layer = i % 4;
            switch (i % 3) {
                case 0: object->AddComponent<SphereCollider>(); break;
                case 1: object->AddComponent<CapsuleCollider>(); break;
                default: object->AddComponent<BoxCollider>(); break;
            }
            object->AddComponent<ContactCounter>();
            movers.push_back(object);
            anchors.push_back(anchor);
        }
        for (int i = 0; i < triggers; ++i) {
            GameObject* object = world.scene().CreateGameObject("Trigger");
            object->transform().localPosition = {coord(rng), 0, coord(rng)};
            Collider* collider = nullptr;
            if (i % 2 == 0) {
                auto* box = object->AddComponent<BoxCollider>();
                box->size = {4, 2, 4};
                collider = box;
            } else {
                auto* sphere = object->AddComponent<SphereCollider>();
                sphere->radius = 2;
                collider = sphere;
            }
            collider->isTrigger = true;
            object->AddComponent<ContactCounter>();
        }
    }

    void Move() {
        // One call moves each object about 0.15 along its circle of radius 3 and turns it by 1.5
        // degrees.
        phase += 0.05f;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float a = phase + static_cast<float>(i);
            // Worked out from the anchor and not from the last position, so rounding errors don't
            // add up and the movers stay in their area however long the benchmark runs. Neighbours
            // in the list are one radian apart.
            movers[i]->transform().localPosition = anchors[i] + Vector3{3 * std::cos(a), 0, 3 * std::sin(a)};
            movers[i]->transform().localRotation = Quaternion::Euler(0, a * 30, 0);
        }
    }
};

void RunSteps(benchmark::State& state, int moving, int triggers, bool move = true) {
    Arena arena(moving, triggers);
    // Warm-up: 200 steps advance the phase by 10 radians, a little over one and a half turns, so
    // each mover has been all the way round its circle before anything is counted. It moves even
    // when move is false; the objects then stand still from where the warm-up left them.
    for (int i = 0; i < 200; ++i) {
        arena.Move();
        arena.physics.Step();
    }
    ContactCounter::s_iContacts = 0;
    // Read after the arena is built and warmed up, so only the measured steps count.
    const long allocationsBefore = g_iAllocations.load();
    for (auto _ : state) {
        if (move) arena.Move();
        arena.physics.Step();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(g_iAllocations.load() - allocationsBefore) / steps;
    state.counters["contacts_per_step"] = static_cast<double>(ContactCounter::s_iContacts) / steps;
}

void BM_PhysicsStep_100Moving_20Triggers(benchmark::State& state) { RunSteps(state, 100, 20); }
void BM_PhysicsStep_40Moving_10Triggers(benchmark::State& state) { RunSteps(state, 40, 10); }
// The same 50 colliders standing still: an idle frame's physics.
void BM_PhysicsStep_50Still(benchmark::State& state) { RunSteps(state, 40, 10, false); }

struct QueryArena : Arena {
    std::vector<Vector3> origins, directions;
    QueryArena() : Arena(100, 20) {
        Move();
        // The step comes after Move so that the queries run against a world that physics has
        // already processed.
        physics.Step();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> coord(-20, 20), angle(0, 2 * Mathf::PI);
        for (int i = 0; i < 256; ++i) {
            origins.push_back({coord(rng), 0, coord(rng)});
            // Cosine and sine of one angle give a direction of length 1 in the ground plane,
            // equally likely to point any way.
            const float a = angle(rng);
            directions.push_back({std::cos(a), 0, std::sin(a)});
        }
    }
};

void BM_Raycast_Nearest(benchmark::State& state) {
    QueryArena arena;
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += arena.physics.Raycast(arena.origins[i], arena.directions[i], 30, LayerMask::kEverything, hit);
        // After ray 255 comes ray 0 again, so a long run repeats the same mix and the hit rate
        // settles to that of the 256 rays.
        i = (i + 1) % arena.origins.size();
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaycastAll_Reused(benchmark::State& state) {
    QueryArena arena;
    std::vector<RaycastHit> results;
    // Reserved before the allocation count is read: the vector itself adds nothing to the count
    // until a query returns more than 64 hits.
    results.reserve(64);
    size_t i = 0, hits = 0;
    const long allocationsBefore = g_iAllocations.load();
    for (auto _ : state) {
        hits += static_cast<size_t>(
            arena.physics.RaycastAll(arena.origins[i], arena.directions[i], 30, LayerMask::kEverything, results));
        i = (i + 1) % arena.origins.size();
    }
    const double n = static_cast<double>(state.iterations());
    // An average over all rays, which can exceed 1 because one ray may pass through several
    // colliders.
    state.counters["hits_per_ray"] = static_cast<double>(hits) / n;
    state.counters["allocs_per_query"] = static_cast<double>(g_iAllocations.load() - allocationsBefore) / n;
}

void BM_OverlapSphere_Reused(benchmark::State& state) {
    QueryArena arena;
    std::vector<Collider*> results;
    // As with the rays, the room is made before counting starts, so what is counted is the query's
    // own allocations unless more than 64 colliders are found.
    results.reserve(64);
    size_t i = 0, found = 0;
    const long allocationsBefore = g_iAllocations.load();
    for (auto _ : state) {
        found += static_cast<size_t>(arena.physics.OverlapSphere(arena.origins[i], 3, LayerMask::kEverything, results));
        i = (i + 1) % arena.origins.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["found_per_query"] = static_cast<double>(found) / n;
    state.counters["allocs_per_query"] = static_cast<double>(g_iAllocations.load() - allocationsBefore) / n;
}

}  // namespace

BENCHMARK(BM_PhysicsStep_100Moving_20Triggers);
BENCHMARK(BM_PhysicsStep_40Moving_10Triggers);
BENCHMARK(BM_PhysicsStep_50Still);
BENCHMARK(BM_Raycast_Nearest);
BENCHMARK(BM_RaycastAll_Reused);
BENCHMARK(BM_OverlapSphere_Reused);

BENCHMARK_MAIN();
