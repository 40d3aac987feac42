#include "match/GameScene.h"

#include <string>
#include <string_view>

#include "effects/EffectsLoader.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneFile.h"
#include "hero/Hero.h"
#include "match/GameComponents.h"
#include "session/Session.h"
#include "spells/SpellComponents.h"

namespace vornith {

namespace {

// The class models the class records name ("ClassModel"); each is the prefab file of the same name.
constexpr std::string_view CLASS_MODELS[] = {"model/shaman", "model/wizard", "model/priest", "model/warlock",
                                             "model/sorcerer"};

}  // namespace

void GameScene::NameLayers() {
    // Naming a layer again with its own name is accepted, so two clients in one process agree.
    engine::LayerMask::SetLayerName(HERO_LAYER, "Hero");
    engine::LayerMask::SetLayerName(GROUND_LAYER, "Ground");
    engine::LayerMask::SetLayerName(OBSTACLE_LAYER, "Obstacle");
    engine::LayerMask::SetLayerName(WAYPOINTS_LAYER, "Waypoints");
}

void GameScene::Load(engine::World& kWorld, const std::filesystem::path& kContent) {
    NameLayers();
    RegisterGameComponents(kWorld.GetService<engine::ComponentTypes>());
    RegisterSpellComponents(kWorld.GetService<engine::ComponentTypes>());
    engine::SceneFile::LoadScene(kWorld, kContent, "Main");
    engine::SceneFile::RegisterPrefab(kWorld, kContent, Session::HERO_PREFAB, "prefabs/HeroPrefab.json");
    engine::SceneFile::RegisterPrefab(kWorld, kContent, Hero::CAST_PARTICLES_PREFAB,
                                      "prefabs/CastParticlesPrefab.json");
    for (std::string_view model : CLASS_MODELS)
        engine::SceneFile::RegisterPrefab(kWorld, kContent, model, "prefabs/" + std::string(model) + ".json");
    EffectsLoader::Load(kWorld, kContent);
}

}  // namespace vornith
