/*
 * Measures loading the main scene from its content file and creating and destroying one hero from
 * a prefab. Both start from MakeWorld, which names the layers and registers the component types
 * before any content is read. Loading gets a new world each round, while the hero benchmark keeps
 * one world and registers its prefab once.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneFile.h"

using namespace vornith::engine;

namespace {

struct GameStub : Component {};

// A world as the game sets it up before loading: layers named, its component types registered.
std::unique_ptr<World> MakeWorld() {
    // The static initialiser runs once per process, however many worlds are made: Hero becomes
    // layer 20, Ground 21, Obstacle 22 and Waypoints 23.
    static const bool NAMED = [] {
        int layer = 20;
        for (const char* name : {"Hero", "Ground", "Obstacle", "Waypoints"}) LayerMask::SetLayerName(layer++, name);
        return true;
    }();
    (void)NAMED;
    auto world = std::make_unique<World>();
    world->AddService<RenderRegistry>();
    world->AddService<Physics>(*world);
    auto& types = world->AddService<ComponentTypes>();
    for (const char* type : {"Hero", "Waypoint"})
        types.Register(type, [](GameObject& kObject, const ComponentFields&) -> Component& {
            // Both types become an empty component and their fields are ignored, so no game logic
            // enters the timing.
            return *kObject.AddComponent<GameStub>();
        });
    return world;
}

void BM_LoadMainScene(benchmark::State& kState) {
    for (auto _ : kState) {
        kState.PauseTiming();
        auto world = MakeWorld();
        kState.ResumeTiming();
        SceneFile::LoadScene(*world, VORNITH_CONTENT_DIR, "Main");
        benchmark::DoNotOptimize(world->scene().ObjectCount());
        kState.PauseTiming();
        // Tearing the world down stays outside the timing.
        world.reset();
        kState.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMicrosecond);

void BM_InstantiateHero(benchmark::State& kState) {
    auto world = MakeWorld();
    SceneFile::RegisterPrefab(*world, VORNITH_CONTENT_DIR, "HeroPrefab", "prefabs/HeroPrefab.json");
    for (auto _ : kState) {
        GameObject* hero = world->scene().Instantiate("HeroPrefab");
        benchmark::DoNotOptimize(hero);
        world->scene().DestroyImmediate(hero);
    }
}
BENCHMARK(BM_InstantiateHero)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
