#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "server/Server.h"
#include "session/GameManager.h"

namespace vornith::sessiontest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One whole headless client: its own world on a manual clock, profile folder, controller and connection.
class HeadlessClient {
public:
    HeadlessClient(const fs::path& kProfile, const std::string& strNickname, uint16_t iPort) {
        m_kWorld.time().UseManualClock(1.0f / 30.0f);
        engine::Screen& screen = m_kWorld.AddService<engine::Screen>();
        screen.width = 1920;
        screen.height = 1080;
        m_kWorld.AddService<engine::Platform>(m_kWorld).SetNetworkReachable(true);
        m_kWorld.AddService<engine::ui::EventSystem>(m_kWorld);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        fs::create_directories(kProfile);
        engine::Preferences& prefs = m_kWorld.AddService<engine::Preferences>();
        EXPECT_TRUE(prefs.Open(kProfile));
        prefs.SetInt("FirstLogin", 0);
        prefs.SetString("Nickname", strNickname);
        SessionSettings settings;
        settings.Connection.HostLive = "127.0.0.1";
        settings.Connection.Port = iPort;
        engine::GameObject* object = m_kWorld.scene().CreateGameObject("GameManager");
        m_pManager = object->AddComponent<GameManager>(ContentLoader::Load(VORNITH_CONTENT_DIR), settings);
    }

    ~HeadlessClient() { m_kWorld.scene().DestroyImmediate(&m_pManager->gameObject()); }

    void Step() { m_kWorld.Step(); }
    bool LoggedIn() const {
        const Hero* hero = m_pManager->ThePlayerHero();
        return hero && hero->IsInitialized() && m_pManager->Profile().HasReceivedPlayerData();
    }
    GameManager& Manager() { return *m_pManager; }

private:
    engine::World m_kWorld;
    GameManager* m_pManager = nullptr;
};

class TwoClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kRoot = fs::temp_directory_path() / ("vornith-two-clients-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        server::ServerOptions options;
        options.Port = 0;
        options.DataDir = m_kRoot / "server";
        options.ContentDir = VORNITH_CONTENT_DIR;
        options.LogToConsole = false;
        m_pServer = std::make_unique<server::Server>(options);
        m_pServer->Start();
    }

    void TearDown() override {
        m_pServer->Stop();
        fs::remove_all(m_kRoot);
    }

    // Steps both clients in turn, as two games on one machine would run.
    template <typename Pred>
    bool StepBothUntil(HeadlessClient& kFirst, HeadlessClient& kSecond, Pred fnDone) {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            kFirst.Step();
            kSecond.Step();
            if (fnDone()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    fs::path m_kRoot;
    std::unique_ptr<server::Server> m_pServer;
};

TEST_F(TwoClientsTest, EachClientKeepsItsOwnSession) {
    HeadlessClient merlin(m_kRoot / "merlin", "Merlin", m_pServer->Port());
    HeadlessClient morgana(m_kRoot / "morgana", "Morgana", m_pServer->Port());
    ASSERT_TRUE(StepBothUntil(merlin, morgana, [&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));

    Session& first = merlin.Manager().TheSession();
    Session& second = morgana.Manager().TheSession();
    EXPECT_NE(first.UDID, second.UDID) << "each profile made its own identity";
    EXPECT_NE(merlin.Manager().ThePlayerHero()->HeroID, morgana.Manager().ThePlayerHero()->HeroID);
    EXPECT_EQ(merlin.Manager().ThePlayerHero()->Nickname, "Merlin");
    EXPECT_EQ(morgana.Manager().ThePlayerHero()->Nickname, "Morgana");

    merlin.Manager().Profile().Player().SoftCurrency = 1;
    EXPECT_NE(morgana.Manager().Profile().Player().SoftCurrency, 1);
    first.Away.IsShowingAchies = true;
    first.Client()->AvoidDisconnection(true);
    EXPECT_FALSE(second.Away.IsShowingAchies);
    EXPECT_FALSE(second.Client()->AvoidDisconnection());

    // One client leaving ends only its own session.
    first.Client()->AvoidDisconnection(false);
    first.Disconnect(true);
    first.Client()->AutoReconnect = false;
    for (int i = 0; i < 30; ++i) {
        merlin.Step();
        morgana.Step();
    }
    EXPECT_FALSE(merlin.Manager().ThePlayerHero()->IsInitialized());
    EXPECT_FALSE(first.IsConnected());
    EXPECT_TRUE(morgana.LoggedIn());
    EXPECT_TRUE(second.IsConnected());
    EXPECT_TRUE(second.Client()->AutoReconnect);
}

}  // namespace
}  // namespace vornith::sessiontest
