/*
 * Drives a headless client through matches against a peer that plays the server. SetUp adds the
 * world services and then calls BuildScene, which registers the hero template and places the named
 * nodes that the client and the tests look up. Packets go out through the peer and the world is
 * stepped until a predicate sees their effect, while the client's own writes are read back from
 * the peer by code letter. A test logs in before it starts a match.
 */
#include "MatchFixture.h"

#include <thread>
#include <tuple>

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "match/GameScene.h"
#include "net/MsgPacket.h"
#include "net/WireText.h"
#include "objectives/Flag.h"
#include "objectives/FlagBase.h"

namespace vornith::matchtest {

namespace {

const std::string CLASS_CONFIRM =
    "{f7_Merlin_C12345_2_eu-1_0_30_g_5_3600_0_7200_1_1-3-12$18-1-0$26-0-5_200:1!201:18!-1:4_"
    "d1:0:fireboltxp:50:0:10:0$d2:1:potionxp:5:1:1:1_0_86400_600_1209600_3_2}";

}  // namespace

engine::GameObject* BuildTestHero(engine::Scene& kScene, engine::GameObject* pParent, bool bBody,
                                  const std::function<void(engine::GameObject& kRoot)>& fnMore) {
    engine::GameObject* root = kScene.CreateGameObject("HeroPrefab", pParent);
    if (bBody) {
        root->layer = GameScene::HERO_LAYER;
        auto* body = root->AddComponent<engine::CapsuleCollider>();
        body->center = {0, 1, 0};
        body->radius = 0.45f;
    }
    for (const char* part : {"HeroContainer", "Grave", "PlayerLight", "PlayerMarker_Friendly", "PlayerMarker_Enemy"})
        kScene.CreateGameObject(part, root);
    kScene.CreateGameObject("PlayerIndicator", root)->AddComponent<engine::MeshRenderer>();
    if (fnMore) fnMore(*root);
    // Comes last because the hero looks its parts up when it wakes, so a part added after this
    // line would not be found.
    root->AddComponent<Hero>();
    return root;
}

// The scene is built last, so an override of BuildScene finds the four services already in place.
void MatchTest::SetUp() {
    SessionTest::SetUp();
    m_pWorld->AddService<engine::RenderRegistry>();
    m_pWorld->AddService<engine::Audio>(*m_pWorld).LoadClips(VORNITH_CONTENT_DIR);
    m_pWorld->AddService<AudioManager>(*m_pWorld);
    m_pWorld->AddService<EffectsManager>(*m_pWorld);
    BuildScene();
}

// Walks the path name by name from the scene root, reusing a node that exists and creating one
// that does not. After "Enviroment/ArenaRuins/SpawnPositions/Blue/0", a call for ".../Blue/1" adds
// only the node "1". The path must yield at least one name, since the last node is dereferenced.
// Only that last node is moved, and it is moved even if it existed before.
engine::GameObject& MatchTest::Place(std::string_view strPath, engine::Vector3 kAt) {
    engine::Scene& scene = m_pWorld->scene();
    engine::GameObject* node = nullptr;
    for (std::string_view name : wire::Split(strPath, '/')) {
        engine::GameObject* next = node ? node->FindChild(name) : scene.Find(name);
        node = next ? next : scene.CreateGameObject(std::string(name), node);
    }
    node->transform().SetPosition(kAt);
    return *node;
}

namespace {

void FlagZone(engine::GameObject& kObject, float fRadius) {
    kObject.layer = GameScene::OBSTACLE_LAYER;
    auto* trigger = kObject.AddComponent<engine::SphereCollider>();
    trigger->center = {0, 1, 0};
    trigger->radius = fRadius;
    trigger->isTrigger = true;
}

}  // namespace

// Needs the nodes of BuildScene, because the results of Node are used without a null check. Each
// trigger is added before its Flag or FlagBase, so the collider is there when that component
// arrives.
void MatchTest::AddFlagZones() {
    engine::GameObject* flag = Node("CenterFlag");
    FlagZone(*flag, 1.2f);
    flag->AddComponent<Flag>();
    for (const auto& [path, team, z] :
         {std::tuple{"Enviroment/ArenaFlags/FlagBase_Blue/flagbase", PlayerTeams::Blue, -12.0f},
          std::tuple{"Enviroment/ArenaFlags/FlagBase_Red/flagbase", PlayerTeams::Red, 12.0f}}) {
        engine::GameObject* base = Node(path);
        base->transform().SetPosition({0, 0, z});
        FlagZone(*base, 1.8f);
        base->AddComponent<FlagBase>(team);
    }
}

// The heroes of this template have no body, so spawning them asks nothing of physics.
void MatchTest::BuildScene() {
    m_pWorld->scene().RegisterTemplate(
        std::string(Session::HERO_PREFAB),
        [](engine::Scene& kScene, engine::GameObject* pParent) { return BuildTestHero(kScene, pParent, false); });
    // Its x and z differ in size and sign, so a test that reads the position back would notice
    // swapped or unsigned coordinates.
    Place("Enviroment/ArenaRuins/SpawnPositions/Blue/0", {1.25f, 0, -3.5f});
    Place("Enviroment/ArenaRuins/SpawnPositions/Blue/1", {2, 0, 1});
    Place("Enviroment/ArenaRuins/SpawnPositions/Red/0", {-1, 0, -1});
    Place("Enviroment/ArenaRuins/SpawnPositions/0", {5, 0, 5});
    Place("Enviroment/ArenaRuins/SpawnPositions/1", {6, 0, 6});
    Place("Enviroment/ArenaRuins/BonusPositions/0");
    Place("Enviroment/ArenaRuins/MaxDistance");
    Place("Enviroment/ArenaFlags/SpawnPositions/Blue/0", {10, 0, 10});
    Place("Enviroment/ArenaFlags/SpawnPositions/Red/0", {-10, 0, -10});
    // Each base carries both looks, so a test can check that one is shown and the other hidden.
    for (const char* look : {"Blue", "Red"}) {
        Place(std::string("Enviroment/ArenaFlags/FlagBase_Blue/flagbase/") + look);
        Place(std::string("Enviroment/ArenaFlags/FlagBase_Red/flagbase/") + look);
    }
    Place("Enviroment/ArenaFlags/MaxDistance");
    // Both maps start inactive, so a map that a test finds active was switched on by the match.
    Node("Enviroment/ArenaRuins")->SetActive(false);
    Node("Enviroment/ArenaFlags")->SetActive(false);
    for (const char* root : {"Stage", "OffgameEnv", "OffgameCamera", "IngameCamera", "CenterFlag", "TargetMarker"})
        Place(root);
}

void MatchTest::LoginAsMerlin() {
    Prefs().SetString("Nickname", "Merlin");
    LoginReturningPlayer();
    ConfirmClass(CLASS_CONFIRM);
    // The tests play without the profile: the screens are left as a login that has reached the main menu leaves them,
    // so the login screen neither covers the arena nor drops the connection.
    m_pManager->OnShowMainMenu();
    // Health comes with the first status update; the tests give the hero its maximum so that it lives.
    Player().SetHpMax(100);
}

void MatchTest::Frame() {
    // Without a client there is no clock to refresh, and the world steps all the same.
    if (GameClient* client = m_pManager->Client()) client->ReceivedPang();
    m_pWorld->Step();
}

void MatchTest::Frames(float fSeconds) {
    // The half frame taken off the bound absorbs rounding in t. For a time of three FRAMEs the
    // bound is 2.5 FRAMEs, so t runs at 0, 1 and 2 FRAMEs and a small error cannot add a fourth
    // step.
    for (float t = 0; t < fSeconds - FRAME / 2; t += FRAME) Frame();
}

bool MatchTest::SendAndStepUntil(std::string_view strPacket, const std::function<bool()>& pred) {
    m_pPeer->SendFrame(strPacket);
    return StepUntil([&] {
        // The clock is refreshed inside the predicate because StepUntil does the stepping here,
        // not Frame.
        if (GameClient* client = m_pManager->Client()) client->ReceivedPang();
        return pred();
    });
}

void MatchTest::Sync() {
    // The users-online answer stores its first number: a marker that shows when the messages before it are done.
    const int iMarker = ++m_iSync;
    // The first call builds a packet whose fields are 7_1_0_0_0 and the next one 7_2_0_0_0, so an
    // answer to an earlier Sync cannot satisfy a later one.
    std::string packet = "{";
    packet += MsgPacket::GetType(MsgPacket::MsgTypes::USERS_ONLINE_INFO);
    packet += std::to_string(CLIENT_ID) + "_" + std::to_string(iMarker) + "_0_0_0}";
    ASSERT_TRUE(SendAndStepUntil(packet, [&] { return m_pManager->TheSession().USERS_ONLINE_TOTAL == iMarker; }));
}

// The predicate already holds if the hero is playing, so this waits for the packet only when no
// match is running. A failed assertion ends this helper, not the test that called it.
void MatchTest::StartMatch(std::string_view strPacket) {
    ASSERT_TRUE(SendAndStepUntil(strPacket, [&] { return Player().IsPlaying; })) << strPacket;
}

// A text starts with a brace and its code follows, so "{h7}" has 'h' at index 1. The size check
// keeps that index in range.
std::vector<std::string> MatchTest::Sent(char cCode) const {
    std::vector<std::string> texts;
    for (const std::string& text : m_pPeer->Received())
        if (text.size() > 1 && text[1] == cCode) texts.push_back(text);
    return texts;
}

bool MatchTest::WaitForSent(char cCode, size_t iCount, std::chrono::milliseconds kWait) const {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The count is tested before the deadline, so texts that are already there are accepted even
    // with a wait of zero.
    while (Sent(cCode).size() < iCount) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Keeps the order and length of the match's list, one entry for each handle, so an entry can be
// null once its hero is gone. The local hero is not in this list; tests reach it through Player().
std::vector<Hero*> MatchTest::Heroes() {
    std::vector<Hero*> heroes;
    for (const engine::Handle<Hero>& hero : TheMatch().Heroes()) heroes.push_back(hero.Get());
    return heroes;
}

}  // namespace vornith::matchtest
