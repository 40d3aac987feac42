// Renders aiming on ArenaRuins from the in-game camera and saves the frame:
//   vornith-aimview circle|directional out.png
// A circle skillshot shows the hero's reach, the aimed circle, a too-far circle beside it and the walk marker; a
// directional one shows the arrow and the help panel. Both show the target marker under an enemy.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "data/ContentLoader.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Text3D.h"
#include "hero/Hero.h"
#include "match/PlayerInput.h"
#include "match/UIHelpPanel.h"
#include "session/Session.h"

using namespace vornith;
using tools::CENTER;

namespace {

// Where the player aims, and the enemy it targets meanwhile.
constexpr engine::Vector3 AIMED{1.5f, 0, -4.5f};
constexpr engine::Vector3 ENEMY_AT{-6, 0, -5};
constexpr float CIRCLE_REACH = 12.0f;
constexpr float CIRCLE_AREA = 3.5f;

engine::GameObject& Show(engine::Scene& kScene, std::string_view strName, engine::Vector3 kAt) {
    engine::GameObject* object = kScene.Find(strName);
    object->SetActive(true);
    object->transform().SetPosition(kAt);
    return *object;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "circle" && mode != "directional") {
        std::fprintf(stderr, "usage: %s circle|directional out.png\n", argv[0]);
        return 2;
    }
    app::AppOptions options;
    engine::World world;
    const std::optional<std::filesystem::path> folder = tools::OpenArenaView(world, options);
    if (!folder) return 1;
    engine::Scene& scene = world.scene();

    auto* context = scene.CreateGameObject("Aim")->AddComponent<tools::DressingContext>(ContentLoader::Load(*folder));
    Hero* player = scene.Instantiate(Session::HERO_PREFAB)->GetComponent<Hero>();
    player->SetContext(*context, *context);
    context->m_pLocal = player;
    player->InitializeThePlayer(HeroClasses::WIZARD, 1, "Merlin");
    player->SetTeam(PlayerTeams::Blue);
    player->transform().SetPosition(CENTER);
    Hero* enemy = scene.Instantiate(Session::HERO_PREFAB)->GetComponent<Hero>();
    enemy->SetContext(*context, *context);
    enemy->Initialize("Morgana", 2, HeroClasses::WARLOCK, PlayerTeams::Red, 1);
    enemy->transform().SetPosition(ENEMY_AT);
    for (Hero* hero : {player, enemy})
        if (auto* label = hero->gameObject().Find("UIObjects/NameLabel"))
            label->GetComponent<engine::Text3D>()->text = hero->Nickname;
    world.Step();
    player->UpdateStatus(1000, 1000, 10, 5.0f, "00000000");
    enemy->UpdateStatus(700, 1000, 10, 5.0f, "00000000");
    enemy->RotateImmediately(CENTER.x, CENTER.y, CENTER.z);

    // The target marker and the feedback ring, as the frame step keeps them under a targeted enemy.
    engine::GameObject& marker = Show(scene, "TargetMarker", ENEMY_AT);
    for (engine::GameObject* child : marker.children()) child->SetActive(child->name() == "Enemy");
    enemy->ShowTargetFeedback();

    const engine::Vector3 lifted = AIMED + engine::Vector3{0, PlayerInput::GROUND_LIFT, 0};
    if (mode == "circle") {
        player->RotateImmediately(AIMED.x, AIMED.y, AIMED.z);
        engine::GameObject* range = player->AoeRange.Get();
        range->SetActive(true);
        range->transform().localScale = {2 * CIRCLE_REACH, 1, 2 * CIRCLE_REACH};
        Show(scene, PlayerInput::SKILLSHOT_CIRCLE_OK, lifted).transform().localScale = {2 * CIRCLE_AREA, 1,
                                                                                        2 * CIRCLE_AREA};
        engine::GameObject& far =
            Show(scene, PlayerInput::SKILLSHOT_CIRCLE_TOO_FAR, CENTER + engine::Vector3{9, 0.2f, 11});
        far.transform().localScale = {2 * CIRCLE_AREA, 1, 2 * CIRCLE_AREA};
        Show(scene, PlayerInput::MARKER, CENTER + engine::Vector3{-2, 0.2f, -2});
    } else {
        // Left of the enemy, clear of the help panel in the corner.
        engine::Vector3 flat = engine::Vector3{-2, 0, 6};
        flat.y = 0;
        const engine::Quaternion facing = engine::Quaternion::LookRotation(flat);
        Show(scene, PlayerInput::SKILLSHOT_DIRECTIONAL, CENTER).transform().SetRotation(facing);
        player->HeroContainer->transform().SetRotation(facing);
        UIHelpPanel::Build(scene, DesktopControls::ROWS)->SetShown(true);
    }
    for (int i = 0; i < 10; ++i) world.Step();
    enemy->ShowTargetFeedback();
    world.Step();
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[2]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
