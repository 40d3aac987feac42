// Cost of walking ten heroes one frame against an arena's obstacles, and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "hero/WallSlide.h"

using namespace vornith;
using namespace vornith::engine;

namespace {

constexpr int OBSTACLE_LAYER = 10;
constexpr int WAYPOINT_LAYER = 11;
constexpr int HEROES = 10;
// A hero's step in a 60 Hz frame at a brisk pace.
constexpr float STEP = 6.0f / 60.0f;

// An arena of side 40 as the maps build one: pillars, walls and a few lying logs on the obstacle layer, and a grid of
// waypoints on their own layer that the broadphase holds too. Ten heroes walk back and forth across it, through the
// obstacles' midst, so many of their steps slide.
struct Arena {
    World world;
    Physics& physics = world.AddService<Physics>(world);
    std::array<WallSlide, HEROES> slides;
    std::array<Vector3, HEROES> at{}, goal{};

    Arena() {
        LayerMask::SetLayerName(OBSTACLE_LAYER, "Obstacle");
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> coord(-16, 16), turn(0, 180);
        for (int i = 0; i < 24; ++i) {
            GameObject* object = world.scene().CreateGameObject("Obstacle");
            object->layer = OBSTACLE_LAYER;
            object->transform().localPosition = {coord(rng), 0, coord(rng)};
            object->transform().localRotation = Quaternion::Euler(0, turn(rng), 0);
            if (i % 3 == 0) {
                auto* box = object->AddComponent<BoxCollider>();
                box->center = {0, 0.9f, 0};
                box->size = {6, 1.8f, 0.8f};
            } else {
                auto* capsule = object->AddComponent<CapsuleCollider>();
                capsule->center = {0, 1.6f, 0};
                capsule->radius = 0.8f;
                capsule->height = 4.4f;
                if (i % 3 == 2) capsule->direction = CapsuleCollider::Direction::X;
            }
        }
        for (int x = -18; x <= 18; x += 3)
            for (int z = -18; z <= 18; z += 3) {
                GameObject* object = world.scene().CreateGameObject("Waypoint");
                object->layer = WAYPOINT_LAYER;
                object->transform().localPosition = {static_cast<float>(x), 0, static_cast<float>(z)};
                object->AddComponent<SphereCollider>()->radius = 0.3f;
            }
        world.Step();
        for (int i = 0; i < HEROES; ++i) {
            const float a = static_cast<float>(i) * 2 * Mathf::PI / HEROES;
            at[i] = {18 * std::cos(a), 0, 18 * std::sin(a)};
            goal[i] = at[i] * -1.0f;
        }
    }

    void Frame() {
        for (int i = 0; i < HEROES; ++i) {
            const Vector3 wanted = Vector3::MoveTowards(at[i], goal[i], STEP);
            const Vector3 reached = slides[i].Walk(physics, at[i], wanted);
            // A blocked hero, or one that arrived, turns for the far side again.
            if (Vector3::Distance(reached, at[i]) < 0.1f * STEP) goal[i] = goal[i] * -1.0f;
            at[i] = reached;
        }
    }
};

void BM_WallSlide_TenHeroesFrame(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 600; ++i) arena.Frame();
    const uint64_t allocationsBefore = testsupport::AllocationCount();
    for (auto _ : state) arena.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(testsupport::AllocationCount() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_WallSlide_TenHeroesFrame);
BENCHMARK_MAIN();
