// Renders the hero line-up on ArenaRuins from the in-game camera and saves the frame:
//   vornith-lineup out.png [width height]
// The far row faces the camera as enemies do, with the sheep and the ice block; the near row shows the backs the
// player follows, wearing the other statuses.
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
#include "session/Session.h"

using namespace vornith;
using tools::CENTER;

namespace {

constexpr float SPACING = 2.0f;

struct Figure {
    Hero* pHero;
    engine::Vector3 kAt;
    bool bFacingCamera;
};

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    if (!tools::ParsePictureArgs(argc, argv, 1, "", options)) return 2;
    engine::World world;
    const std::optional<std::filesystem::path> content = tools::OpenArenaView(world, options);
    if (!content) return 1;
    engine::Scene& scene = world.scene();

    auto* context =
        scene.CreateGameObject("Lineup")->AddComponent<tools::DressingContext>(ContentLoader::Load(*content));
    std::vector<Figure> figures;
    const auto add = [&](HeroClasses eClass, engine::Vector3 kAt, bool bFacingCamera) {
        Hero* hero = scene.Instantiate(Session::HERO_PREFAB)->GetComponent<Hero>();
        hero->SetContext(*context, *context);
        const std::string name = context->GetClassData(eClass).ClassName;
        if (!context->m_pLocal) {
            context->m_pLocal = hero;
            hero->InitializeThePlayer(eClass, 1, name);
            hero->SetTeam(PlayerTeams::Blue);
        } else {
            const bool bAlly = figures.size() == 1;
            hero->Initialize(name, static_cast<int>(figures.size()) + 1, eClass,
                             bAlly ? PlayerTeams::Blue : PlayerTeams::Red, 1);
        }
        hero->transform().SetPosition(kAt);
        if (auto* label = hero->gameObject().Find("UIObjects/NameLabel"))
            label->GetComponent<engine::Text3D>()->text = name;
        figures.push_back({hero, kAt, bFacingCamera});
        return hero;
    };
    const std::vector<HeroClasses> classes = {HeroClasses::WIZARD, HeroClasses::SHAMAN, HeroClasses::PRIEST,
                                              HeroClasses::WARLOCK, HeroClasses::SORCERER};
    for (size_t i = 0; i < classes.size(); ++i) {
        const float x = (static_cast<float>(i) - 3.0f) * SPACING;
        add(classes[i], CENTER + engine::Vector3{x, 0, 1.2f}, true);
        add(classes[i], CENTER + engine::Vector3{x + SPACING * 0.5f, 0, -1.6f}, false);
    }
    Hero* sheep = add(HeroClasses::WIZARD, CENTER + engine::Vector3{2 * SPACING, 0, 1.2f}, true);
    Hero* frozen = add(HeroClasses::SORCERER, CENTER + engine::Vector3{3 * SPACING, 0, 1.2f}, true);

    // Heroes revive when they start; the statuses go on after.
    world.Step();
    for (const Figure& figure : figures) {
        const engine::Vector3 look = figure.bFacingCamera ? engine::Vector3{figure.kAt.x, 0, figure.kAt.z - 10}
                                                          : engine::Vector3{figure.kAt.x, 0, figure.kAt.z + 10};
        figure.pHero->RotateImmediately(look.x, look.y, look.z);
    }
    // Health from full down the line, arcane charges rising, and one cast under way, to show the overhead bars.
    for (size_t i = 0; i < figures.size(); ++i) {
        const std::string status = "0000000" + std::to_string(i % (Hero::MAX_ARCANE_CHARGES + 1));
        figures[i].pHero->UpdateStatus(1000 - static_cast<int>(i) * 80, 1000, 10, 5.0f, status);
    }
    if (engine::GameObject* cast = figures[1].pHero->BarPart("CastBar")) {
        cast->SetActive(true);
        cast->Find("Fill")->transform().localScale.x = 0.6f;
    }
    // The back row wears the other statuses, one each.
    figures[3].pHero->SetStunned(true);
    figures[5].pHero->SetSilenced(true);
    figures[7].pHero->SetFeared(true);
    figures[9].pHero->SetRooted(true);
    sheep->SetPolymorph(true);
    sheep->HeroContainer->SetActive(false);
    frozen->SetFrozen(true);
    for (int i = 0; i < 10; ++i) world.Step();
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[1]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
