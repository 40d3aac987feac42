#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "match/GameScene.h"
#include "match/Match.h"
#include "server/Server.h"
#include "session/GameManager.h"

namespace vornith::matchtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One whole headless client with the shipped scene: its own world, profile, controller and connection.
class SceneClient {
public:
    SceneClient(const fs::path& kProfile, const std::string& strNickname, uint16_t iPort) {
        m_kWorld.time().UseManualClock(1.0f / 30.0f);
        engine::Screen& screen = m_kWorld.AddService<engine::Screen>();
        screen.width = 1920;
        screen.height = 1080;
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        m_kWorld.AddService<engine::Platform>(m_kWorld).SetNetworkReachable(true);
        m_kWorld.AddService<engine::ui::EventSystem>(m_kWorld);
        m_kWorld.AddService<engine::Physics>(m_kWorld);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        fs::create_directories(kProfile);
        engine::Preferences& prefs = m_kWorld.AddService<engine::Preferences>();
        EXPECT_TRUE(prefs.Open(kProfile));
        prefs.SetInt("FirstLogin", 0);
        prefs.SetString("Nickname", strNickname);
        GameScene::Load(m_kWorld, VORNITH_CONTENT_DIR);
        SessionSettings settings;
        settings.Connection.HostLive = "127.0.0.1";
        settings.Connection.Port = iPort;
        engine::GameObject* object = m_kWorld.scene().CreateGameObject("GameManager");
        m_pManager = object->AddComponent<GameManager>(ContentLoader::Load(VORNITH_CONTENT_DIR), settings);
    }

    ~SceneClient() { m_kWorld.scene().DestroyImmediate(&m_pManager->gameObject()); }

    void Step() { m_kWorld.Step(); }
    bool LoggedIn() const {
        const Hero* hero = m_pManager->ThePlayerHero();
        return hero && hero->IsInitialized() && m_pManager->Profile().HasReceivedPlayerData();
    }
    Match& TheMatch() { return m_pManager->TheMatch(); }
    Hero& Own() { return *m_pManager->ThePlayerHero(); }
    // The one other hero of a duel.
    Hero* Opponent() {
        const auto& heroes = TheMatch().Heroes();
        return heroes.size() == 1 ? heroes[0].Get() : nullptr;
    }
    engine::World& World() { return m_kWorld; }

private:
    engine::World m_kWorld;
    GameManager* m_pManager = nullptr;
};

class DuelOnServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kRoot = fs::temp_directory_path() / ("vornith-duel-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        server::ServerOptions options;
        options.Port = 0;
        options.DataDir = m_kRoot / "server";
        options.ContentDir = VORNITH_CONTENT_DIR;
        options.LogToConsole = false;
        // New accounts may not duel yet; the test server opens every mode.
        options.DevMode = true;
        options.Rules.Match.FillWait = 60s;
        options.Rules.Match.Duel.MatchSeconds = 6;
        m_pServer = std::make_unique<server::Server>(options);
        m_pServer->Start();
        m_pMerlin = std::make_unique<SceneClient>(m_kRoot / "merlin", "Merlin", m_pServer->Port());
        m_pMorgana = std::make_unique<SceneClient>(m_kRoot / "morgana", "Morgana", m_pServer->Port());
    }

    void TearDown() override {
        m_pMerlin.reset();
        m_pMorgana.reset();
        m_pServer->Stop();
        fs::remove_all(m_kRoot);
    }

    // Both games step in turn at the frame rate of their clocks, as two clients on one machine would run: the
    // connection's watchdog and the server's clock then see the same time pass.
    bool StepBothUntil(const std::function<bool()>& fnDone, std::chrono::seconds kLimit = 30s) {
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        while (std::chrono::steady_clock::now() - start < kLimit) {
            m_pMerlin->Step();
            m_pMorgana->Step();
            if (fnDone()) return true;
            next += std::chrono::microseconds(33'333);
            std::this_thread::sleep_until(next);
        }
        return false;
    }

    fs::path m_kRoot;
    std::unique_ptr<server::Server> m_pServer;
    std::unique_ptr<SceneClient> m_pMerlin;
    std::unique_ptr<SceneClient> m_pMorgana;
};

TEST_F(DuelOnServerTest, TwoPlayersSeeEachOtherMoveUntilTheClockEndsTheirDuel) {
    SceneClient& merlin = *m_pMerlin;
    SceneClient& morgana = *m_pMorgana;
    ASSERT_TRUE(StepBothUntil([&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));

    merlin.TheMatch().RequestMatchClick(GameplayTypes::DUEL);
    morgana.TheMatch().RequestMatchClick(GameplayTypes::DUEL);
    ASSERT_TRUE(StepBothUntil([&] {
        return merlin.Opponent() && morgana.Opponent() && merlin.Own().CanMove() && morgana.Own().CanMove();
    })) << "both are placed in one duel, and the server's first status lets them move";
    EXPECT_EQ(merlin.TheMatch().m_iGameRoomID, morgana.TheMatch().m_iGameRoomID);
    EXPECT_EQ(merlin.TheMatch().GetCurrentMapName(), morgana.TheMatch().GetCurrentMapName());
    EXPECT_EQ(merlin.Opponent()->Nickname, "Morgana");
    EXPECT_EQ(morgana.Opponent()->Nickname, "Merlin");
    EXPECT_EQ(merlin.Opponent()->PlayerType, Hero::PlayerTypes::Enemy);

    // Merlin walks; Morgana's copy of him follows within the snap distance of where he is.
    const engine::Vector3 start = merlin.Own().transform().position();
    const engine::Vector3 goal{start.x + 2.0f, start.y, start.z};
    merlin.Own().Move(goal.x, goal.y, goal.z, 0.0f);
    ASSERT_TRUE(StepBothUntil([&] {
        const Hero* copy = morgana.Opponent();
        return copy && engine::Vector3::Distance(copy->transform().position(), goal) < 0.3f;
    })) << "the other client sees the move";
    EXPECT_LT(engine::Vector3::Distance(merlin.Own().transform().position(), goal), 0.3f);

    ASSERT_TRUE(StepBothUntil([&] {
        return merlin.TheMatch().gameEndedReceived && morgana.TheMatch().gameEndedReceived;
    })) << "the server's clock ends the duel";
    EXPECT_NE(merlin.TheMatch().gameResult, GameResultsTypes::invalid);
    EXPECT_NE(morgana.TheMatch().gameResult, GameResultsTypes::invalid);

    ASSERT_TRUE(StepBothUntil([&] {
        return merlin.TheMatch().Heroes().empty() && morgana.TheMatch().Heroes().empty() &&
               !merlin.TheMatch().IsMatchingOrPlaying() && !morgana.TheMatch().IsMatchingOrPlaying();
    })) << "both clear the stage after the end sequence";
    for (SceneClient* client : {&merlin, &morgana}) {
        EXPECT_EQ(client->TheMatch().m_iGameRoomID, -1);
        EXPECT_FALSE(client->Own().IsPlaying);
        EXPECT_EQ(client->World().time().timeScale, 1.0f);
    }
}

}  // namespace
}  // namespace vornith::matchtest
