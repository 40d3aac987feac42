// Renders every projectile in flight, the three areas and the two bolts on ArenaRuins from the in-game camera and
// saves the frame:
//   vornith-spellview out.png [width height]
// The projectiles fly in a row toward the camera's right, long enough to draw their trails; the areas lie behind.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/EngineServices.h"
#include "effects/EffectsManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "match/GameScene.h"
#include "paths/ContentSearch.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"

using namespace vornith;

namespace {

constexpr engine::Vector3 CENTER{-3, 0, -10};
constexpr engine::Vector3 CAMERA_OFFSET{0, 14, -10};
constexpr float FLIGHT_SPEED = 6.0f;
constexpr int FLIGHT_FRAMES = 20;

// The spell effects of content/effects/spells.json, where the scene does not register them itself.
void RegisterSpellEffects(engine::World& kWorld, const std::filesystem::path& kContent) {
    std::ifstream file(kContent / "effects" / "spells.json");
    const nlohmann::json records = nlohmann::json::parse(file);
    for (const nlohmann::json& record : records.at("Effects")) {
        const std::string name = record.at("Name");
        if (!kWorld.scene().HasTemplate(name))
            engine::SceneFile::RegisterPrefab(kWorld, kContent, name, record.at("Prefab").get<std::string>());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s out.png [width height]\n", argv[0]);
        return 2;
    }
    app::AppOptions options;
    if (argc == 4) {
        options.width = std::atoi(argv[2]);
        options.height = std::atoi(argv[3]);
    }
    engine::World world;
    world.time().UseManualClock(1.0f / 60.0f);
    app::CreateEngineServices(world, options);
    auto& backend = world.GetService<engine::SdlBackend>();
    engine::BackendOptions backendOptions;
    backendOptions.width = options.width;
    backendOptions.height = options.height;
    if (!backend.Start(world, backendOptions)) return 1;

    const paths::ContentSearch search = paths::FindContent("");
    if (!search.Found()) {
        std::fprintf(stderr, "%s\n", search.FailureMessage().c_str());
        return 1;
    }
    GameScene::Load(world, search.Folder);
    RegisterSpellEffects(world, search.Folder);
    engine::Scene& scene = world.scene();
    scene.Find("Enviroment")->FindChild("ArenaRuins")->SetActive(true);
    scene.Find("OffgameCamera")->SetActive(false);
    engine::GameObject* camera = scene.Find("IngameCamera");
    camera->SetActive(true);
    camera->transform().SetPosition(CENTER + CAMERA_OFFSET);

    // Flown by hand: the projectiles and bolts have no match to fly in here.
    std::vector<engine::GameObject*> flying;
    const auto add = [&](const char* szName, engine::Vector3 kAt) {
        engine::GameObject* object = scene.Instantiate(szName);
        object->transform().SetPosition(CENTER + kAt);
        if (auto* projectile = object->GetComponent<SpellProjectile>()) projectile->SetEnabled(false);
        if (auto* bolt = object->GetComponent<SpellBolt>()) bolt->SetEnabled(false);
        return object;
    };
    const char* projectiles[] = {"Firebolt",    "Frostbolt",  "IceLance", "Shadowbolt", "ChaosBolt",  "MagicMissile",
                                 "BoltOfLight", "FrostBlast", "LavaLash", "Incinerate", "Thunderbolt"};
    float z = -3.0f;
    for (const char* name : projectiles) {
        flying.push_back(add(name, {-6.0f, 1.2f, z}));
        z += 0.9f;
    }
    add("FrostNova", {4.0f, 0, 5.0f});
    add("UnstableCharge", {-3.0f, 0, 6.5f});
    engine::GameObject* ring = add("RingOfFrost", {5.0f, 0, -1.5f});
    ring->Find("anim/EnemyFire")->SetActive(true);

    for (int i = 0; i < FLIGHT_FRAMES; ++i) {
        for (engine::GameObject* object : flying)
            object->transform().Translate({FLIGHT_SPEED * world.time().deltaTime, 0, 0});
        world.Step();
    }
    const bool saved = backend.SaveScreenshot(argv[1]);
    backend.Shutdown();
    return saved ? 0 : 1;
}
