#include "LifeFixture.h"

#include "effects/EffectsManager.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Text3D.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneFile.h"
#include "match/GameComponents.h"
#include "match/GameScene.h"
#include "session/Session.h"

namespace vornith::matchtest {

namespace {

constexpr int CHAT_BUBBLES = 4;

// The name decides what is built: HealText ends in Text and gets a 3-D text, ChatBaloon gets a
// child holding ChatBaloon_1 to ChatBaloon_4, and other names give a bare object.
engine::GameObject* BuildEffect(engine::Scene& kScene, engine::GameObject* pParent, std::string_view strName) {
    engine::GameObject* root = kScene.CreateGameObject(std::string(strName), pParent);
    if (strName.ends_with("Text")) root->AddComponent<engine::Text3D>();
    if (strName == "ChatBaloon") {
        engine::GameObject* bubbles = kScene.CreateGameObject("ChatBaloons", root);
        for (int i = 1; i <= CHAT_BUBBLES; ++i) kScene.CreateGameObject("ChatBaloon_" + std::to_string(i), bubbles);
    }
    return root;
}

}  // namespace

void LifeTest::BuildScene() {
    MatchTest::BuildScene();
    GameScene::NameLayers();
    m_pWorld->AddService<engine::Physics>(*m_pWorld);
    RegisterGameComponents(m_pWorld->AddService<engine::ComponentTypes>());
    engine::SceneFile::RegisterPrefab(*m_pWorld, VORNITH_CONTENT_DIR, Session::HERO_PREFAB, "prefabs/HeroPrefab.json");
    EffectsManager& effects = m_pWorld->GetService<EffectsManager>();
    for (std::string_view name : EFFECTS) {
        // Each effect is entered twice under one name, as a record in the manager and as a
        // template in the scene, so the two must match.
        effects.AddRecord({std::string(name), "", false, 1.0f});
        // The lambda outlives this loop but keeps only a view of the name. That holds because the
        // views in EFFECTS point at string literals.
        m_pWorld->scene().RegisterTemplate(
            std::string(name),
            [name](engine::Scene& kScene, engine::GameObject* pParent) { return BuildEffect(kScene, pParent, name); });
    }
}

void LifeTest::StartLifeMatch(int iMode) {
    LoginAsMerlin();
    StartMatch("{l7_42_" + std::to_string(iMode) +
               "_Merlin$7$2$44$0$5|Bob$23$2$44$1$7|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    // Brings the three heroes to 1000 health with no flags set, so tests start from a known state.
    for (int id : {CLIENT_ID, ALLY_ID, BOT_ID}) SendStatus(id, "00000000", 1000);
}

void LifeTest::SendPacket(MsgPacket::MsgTypes eType, const std::string& strFields) {
    std::string frame = "{";
    frame += MsgPacket::GetType(eType);
    // The fields follow the type code with no separator between them, so callers pass strFields
    // without a leading underscore.
    frame += strFields + "}";
    m_pPeer->SendFrame(frame);
    Sync();
}

void LifeTest::SendStatus(int iHeroID, std::string_view strStatus, int iHp, std::string_view strBuffs, int iRespawn,
                          int iMagicBarrier) {
    // The wire order differs from the parameter order, with buffs ahead of health. For hero 7 at
    // full health the fields read 7_00000000_00000_1000_1000_10_5.00_0_0.
    SendPacket(MsgPacket::MsgTypes::STATUS_UPDATE, std::to_string(iHeroID) + "_" + std::string(strStatus) + "_" +
                                                       std::string(strBuffs) + "_" + std::to_string(iHp) +
                                                       "_1000_10_5.00_" + std::to_string(iRespawn) + "_" +
                                                       std::to_string(iMagicBarrier));
}

void LifeTest::SendHit(int iCasterID, int iHitID, int iDamage, SkillTypes eSkill, int iHealing, int iHpAfter,
                       std::string_view strFlags) {
    // What the hit handler hands the hit hero once it has dealt with the caster's cooldown.
    const MsgPacket packet(MsgPacket::MsgTypes::SKILL_HIT, "0_" + std::to_string(iCasterID) + "_" +
                                                               std::to_string(iHitID) + "_" + std::to_string(iDamage) +
                                                               "_" + std::to_string(static_cast<int>(eSkill)) + "_" +
                                                               std::to_string(iHealing) + "_0.00_" +
                                                               std::to_string(iHpAfter) + "_" + std::string(strFlags));
    Hero* hero = TheMatch().GetHero(iHitID);
    // Returns from this helper alone when the hero is missing, before the pointer is used.
    ASSERT_TRUE(hero) << iHitID;
    hero->OnSkillHit(packet, eSkill);
    Frame();
}

std::vector<engine::GameObject*> LifeTest::Effects(std::string_view strName) {
    std::vector<engine::GameObject*> found;
    std::vector<engine::GameObject*> queue = m_pWorld->scene().Roots();
    // Walks the scene breadth first. The queue grows while it is read, so it is indexed: an insert
    // could invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        engine::GameObject* object = queue[i];
        // Instances are named after their effect and the count of effects handed out ("HealText_3").
        const std::string_view name = object->name();
        if (name.find('_') != std::string_view::npos && EffectsManager::EffectNameOf(name) == strName) {
            // An effect's own parts are no effects of their own.
            found.push_back(object);
            // Leaving out the children matters for the chat bubble, whose numbered pictures are
            // named like instances and would be counted too.
            continue;
        }
        queue.insert(queue.end(), object->children().begin(), object->children().end());
    }
    return found;
}

bool LifeTest::Shown(const Hero& kHero, std::string_view strPath) {
    const engine::GameObject* node = kHero.gameObject().Find(strPath);
    // A path that finds nothing counts as not shown, so a misspelt path would satisfy a test that
    // expects false.
    return node && node->activeSelf();
}

}  // namespace vornith::matchtest
