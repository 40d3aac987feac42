/*
 * Runs real clients and a real server inside the test process. HeadlessClient assembles a world
 * with its services, preferences and GameManager, and InProcessServer keeps a server on a
 * temporary directory for as long as the object lives. StepAllUntil moves several clients forward
 * together, one fixed frame at a time, until a condition holds or the real-time limit is over.
 */
#include "InProcessGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "audio/AudioManager.h"
#include "data/ContentLoader.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "match/GameScene.h"

namespace vornith::sessiontest {

namespace fs = std::filesystem;

constexpr float FRAME_SECONDS = 1.0f / 30.0f;

HeadlessClient::HeadlessClient(const fs::path& kProfile, const std::string& strNickname, uint16_t iPort,
                               bool bShippedScene, bool bBotSession) {
    // Each step counts as exactly one thirtieth of a second of game time, however long it really
    // takes.
    m_kWorld.time().UseManualClock(FRAME_SECONDS);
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
    // A bot session leaves this flag unset and so starts from whatever the profile holds.
    if (!bBotSession) prefs.SetInt("FirstLogin", 0);
    prefs.SetString("Nickname", strNickname);
    m_kWorld.AddService<engine::Audio>(m_kWorld).LoadClips(VORNITH_CONTENT_DIR);
    m_kWorld.AddService<AudioManager>(m_kWorld);
    m_kWorld.AddService<EffectsManager>(m_kWorld);
    // Loaded once the services are registered and before the GameManager is created, so the
    // manager starts with the scene already there.
    if (bShippedScene) GameScene::Load(m_kWorld, VORNITH_CONTENT_DIR);
    SessionSettings settings;
    settings.Connection.HostLive = "127.0.0.1";
    settings.Connection.Port = iPort;
    settings.BotSession = bBotSession;
    engine::GameObject* object = m_kWorld.scene().CreateGameObject("GameManager");
    // The settings must be complete by now, since they are handed over when the component is
    // created.
    m_pManager = object->AddComponent<GameManager>(ContentLoader::Load(VORNITH_CONTENT_DIR), settings);
}

// Destroyed explicitly while the world is still whole; the world itself goes only after this body,
// as a member.
HeadlessClient::~HeadlessClient() { m_kWorld.scene().DestroyImmediate(&m_pManager->gameObject()); }

// False while the hero is missing or only one of the two parts, hero and profile, has arrived, so
// it can be polled from the first frame.
bool HeadlessClient::LoggedIn() const {
    const Hero* hero = m_pManager->ThePlayerHero();
    return hero && hero->IsInitialized() && m_pManager->Profile().HasReceivedPlayerData();
}

InProcessServer::InProcessServer(const std::string& strName, const std::function<void(server::ServerOptions&)>& fnTune)
    : m_kRoot(fs::temp_directory_path() / ("vornith-" + strName + "-" + std::to_string(::getpid()))) {
    // The process id keeps test processes running side by side apart. Ids are reused, though, so
    // leftovers of an earlier run are removed first.
    fs::remove_all(m_kRoot);
    server::ServerOptions options;
    // By socket convention, port 0 asks the system for any free port, so no fixed number can
    // clash.
    options.Port = 0;
    options.DataDir = m_kRoot / "server";
    options.ContentDir = VORNITH_CONTENT_DIR;
    options.LogToConsole = false;
    // Runs after the defaults are set, so a test can override each of them.
    if (fnTune) fnTune(options);
    m_pServer = std::make_unique<server::Server>(options);
    m_pServer->Start();
}

InProcessServer::~InProcessServer() {
    // The server has to stop before its data directory is deleted, or it could still be writing
    // there.
    m_pServer->Stop();
    fs::remove_all(m_kRoot);
}

bool StepAllUntil(const std::vector<HeadlessClient*>& kClients, const std::function<bool()>& fnDone,
                  std::chrono::seconds kLimit) {
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < kLimit) {
        // Every client gets its frame before the condition is checked, so none lags behind when
        // the wait ends.
        for (HeadlessClient* client : kClients) client->Step();
        if (fnDone()) return true;
        // Frames keep to real time because the network between clients and server does too;
        // stepping faster would use up game-time waits before answers arrive.
        next += std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6f));
        std::this_thread::sleep_until(next);
    }
    return false;
}

}  // namespace vornith::sessiontest
