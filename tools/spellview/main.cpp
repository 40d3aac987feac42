// Renders every projectile in flight, the three areas and the two bolts on ArenaRuins from the in-game camera and
// saves the frame:
//   vornith-spellview out.png [width height]
// The projectiles fly in a row toward the camera's right, long enough to draw their trails; the areas lie behind.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"

using namespace vornith;
using tools::CENTER;

namespace {

constexpr float FLIGHT_SPEED = 6.0f;
constexpr int FLIGHT_FRAMES = 20;

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (!tools::ParsePictureArgs(argc, argv, 1, "", options)) return 2;
    engine::World world;
    const std::optional<std::filesystem::path> content = tools::OpenArenaView(world, options);
    if (!content) return 1;
    engine::Scene& scene = world.scene();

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
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
