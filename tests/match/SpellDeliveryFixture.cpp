/*
 * Builds the small world in which the spell delivery tests run, without a full match. SetUp adds
 * the engine services, registers the spell effects, loads the game content and wraps it in a
 * FakeField that records hits. Tests then add heroes and walls in code and step the manual clock.
 * MakeLocal should come before the other heroes, because MakeHero sorts each new hero into friend
 * or enemy by comparing it with the local one.
 */
#include "SpellDeliveryFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "audio/AudioManager.h"
#include "data/ContentLoader.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneFile.h"
#include "spells/SpellComponents.h"

namespace vornith::spelltest {

void RegisterShippedSpellEffects(engine::World& kWorld) {
    if (!kWorld.HasService<EffectsManager>()) kWorld.AddService<EffectsManager>(kWorld);
    EffectsManager& effects = kWorld.GetService<EffectsManager>();
    engine::Scene& scene = kWorld.scene();
    std::ifstream file(std::filesystem::path(VORNITH_CONTENT_DIR) / "effects" / "spells.json");
    const nlohmann::json records = nlohmann::json::parse(file);
    for (const nlohmann::json& record : records.at("Effects")) {
        const std::string name = record.at("Name");
        // Skips template and record together, so a second call or a name set up earlier does not
        // register an effect twice.
        if (scene.HasTemplate(name)) continue;
        engine::SceneFile::RegisterPrefab(kWorld, VORNITH_CONTENT_DIR, name, record.at("Prefab").get<std::string>());
        effects.AddRecord({name, record.at("Prefab").get<std::string>(), record.at("IsCached").get<bool>(),
                           record.at("Lifetime").get<float>()});
    }
    for (std::string_view impact : IMPACT_EFFECTS) {
        if (scene.HasTemplate(impact)) continue;
        // The factory outlives this loop, so it captures its own copy of the name.
        const std::string name(impact);
        scene.RegisterTemplate(name, [name](engine::Scene& kScene, engine::GameObject* pParent) {
            return kScene.CreateGameObject(name, pParent);
        });
        // Longer than any flight a test waits out, so the impact is still there to be seen.
        effects.AddRecord({name, "", false, 10.0f});
    }
}

// Searches the list in order and returns a pointer into the loaded content, or null when no record
// has that type.
const Skill* FakeField::GetSkill(SkillTypes eType) const {
    for (const Skill& skill : m_kContent.SkillsList)
        if (skill.SkillType == eType) return &skill;
    return nullptr;
}

// Compares addresses, so only colliders listed in kWalls count, whatever their shape or place.
bool FakeField::IsObstacle(const engine::Collider& kCollider) const {
    return std::find(kWalls.begin(), kWalls.end(), &kCollider) != kWalls.end();
}

void SpellWorldTest::SetUp() {
    m_pWorld = std::make_unique<engine::World>();
    m_pWorld->time().UseManualClock(FRAME);
    m_pWorld->AddService<engine::Physics>(*m_pWorld);
    m_pWorld->AddService<engine::RenderRegistry>();
    m_pWorld->AddService<engine::Audio>(*m_pWorld);
    m_pWorld->AddService<AudioManager>(*m_pWorld);
    RegisterSpellComponents(m_pWorld->AddService<engine::ComponentTypes>());
    RegisterShippedSpellEffects(*m_pWorld);
    m_kContent = ContentLoader::Load(VORNITH_CONTENT_DIR);
    // The field keeps a reference to m_kContent. That member is declared before m_pField, so it is
    // destroyed after it.
    m_pField = std::make_unique<FakeField>(m_kContent);
    m_pOwner = m_pWorld->scene().CreateGameObject("Match")->AddComponent<engine::Component>();
}

Hero& SpellWorldTest::MakeLocal(engine::Vector3 kAt) {
    Hero& hero = MakeHero("Merlin", LOCAL_ID, PlayerTeams::Blue, kAt);
    // MakeHero has just marked this hero as an enemy if no local hero was set yet; this puts it
    // right.
    hero.PlayerType = Hero::PlayerTypes::Player;
    m_pField->pLocal = &hero;
    return hero;
}

Hero& SpellWorldTest::MakeHero(const std::string& strName, int iID, PlayerTeams eTeam, engine::Vector3 kAt, bool bBot) {
    engine::GameObject* object = m_pWorld->scene().CreateGameObject("User_" + std::to_string(iID));
    object->transform().SetPosition(kAt);
    auto* body = object->AddComponent<engine::CapsuleCollider>();
    // A centre at height 1 and a height of 2 make the body reach from the hero's feet at 0 up to
    // 2.
    body->center = {0, 1, 0};
    body->radius = 0.45f;
    body->height = 2.0f;
    Hero* hero = object->AddComponent<Hero>();
    // Heroes revive when they start: the first frame, before health is set.
    Frame();
    hero->HeroID = iID;
    hero->Nickname = strName;
    hero->SetTeam(eTeam);
    hero->IsBot = bBot;
    const Hero* local = m_pField->pLocal;
    // Without a local hero everyone becomes an enemy, whatever the team.
    hero->PlayerType =
        local && Hero::IsAlliedWith(*local, *hero) ? Hero::PlayerTypes::FriendlyPlayer : Hero::PlayerTypes::Enemy;
    hero->IsPlaying = true;
    hero->SetHpMax(100);
    hero->ForceSetHp(100);
    return *hero;
}

const Skill& SpellWorldTest::SkillOf(SkillTypes eType) const {
    const Skill* skill = m_pField->GetSkill(eType);
    EXPECT_NE(skill, nullptr);
    return *skill;
}

void SpellWorldTest::Frames(float fSeconds) {
    // The half frame of slack absorbs rounding in the summed time. For 0.1 seconds the steps start
    // at 0, 0.033 and 0.067, and the next, near 0.1, is past the limit of 0.083, which makes three
    // frames.
    for (float t = 0; t < fSeconds - FRAME / 2; t += FRAME) Frame();
}

std::vector<engine::GameObject*> SpellWorldTest::Shown(std::string_view strEffect) const {
    std::vector<engine::GameObject*> shown;
    // Only scene roots are looked at, so an effect hanging on a hero is not found here.
    for (engine::GameObject* root : m_pWorld->scene().Roots()) {
        if (EffectsManager::EffectNameOf(root->name()) == strEffect && root->activeInHierarchy()) shown.push_back(root);
    }
    return shown;
}

engine::GameObject* SpellWorldTest::First(std::string_view strEffect) const {
    const std::vector<engine::GameObject*> shown = Shown(strEffect);
    return shown.empty() ? nullptr : shown.front();
}

engine::GameObject& SpellWorldTest::MakeWall(engine::Vector3 kAt, engine::Vector3 kSize) {
    engine::GameObject* wall = m_pWorld->scene().CreateGameObject("Wall");
    wall->transform().SetPosition(kAt);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->size = kSize;
    // This entry is what makes the box an obstacle to the field; the collider alone would not.
    m_pField->kWalls.push_back(box);
    return *wall;
}

}  // namespace vornith::spelltest
