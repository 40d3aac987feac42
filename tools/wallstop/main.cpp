// Walks the local hero on ArenaRuins straight at a pillar, and a second hero along a wall toward a point behind it,
// then saves the frame from the in-game camera: vornith-wallstop out.png [width height]
#include <optional>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "data/ContentLoader.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "session/Session.h"

using namespace vornith;

int main(int argc, char** argv) {
    app::AppOptions options;
    if (!tools::ParsePictureArgs(argc, argv, 1, "", options)) return 2;
    engine::World world;
    const std::optional<std::filesystem::path> content = tools::OpenArenaView(world, options);
    if (!content) return 1;
    engine::Scene& scene = world.scene();
    auto* context = scene.CreateGameObject("Walk")->AddComponent<tools::DressingContext>(ContentLoader::Load(*content));
    Hero* hero = scene.Instantiate(Session::HERO_PREFAB)->GetComponent<Hero>();
    hero->SetContext(*context, *context);
    context->m_pLocal = hero;
    hero->InitializeThePlayer(HeroClasses::WIZARD, 1, "Wizard");
    hero->transform().SetPosition({-3.5f, 0, -8});
    world.Step();
    hero->UpdateStatus(1000, 1000, 10, 5.0f, "00000000");
    hero->IsPlaying = true;
    // Pillar_2 stands at (-3.5, 0, -3.5); the goal is on its far side, straight through it.
    hero->m_kDestination = {-3.5f, 0, 1};
    for (int i = 0; i < 180; ++i) world.Step();
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
