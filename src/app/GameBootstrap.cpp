#include "app/GameBootstrap.h"

#include <filesystem>
#include <stdexcept>

#include "data/ContentError.h"
#include "engine/audio/Audio.h"
#include "app/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "net/GameClient.h"
#include "server/Paths.h"
#include "server/Server.h"
#include "session/GameManager.h"

namespace vornith::app {

namespace {

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// The event system reads the engine's one pointer each frame.
void ConnectPointerToUI(engine::World& world) {
    const engine::Input& input = world.GetService<engine::Input>();
    world.GetService<engine::ui::EventSystem>().SetPointerSource([&input] {
        engine::ui::PointerState state;
        state.position = input.mousePosition();
        state.down = input.GetPointerDown();
        state.held = input.GetPointer();
        state.up = input.GetPointerUp();
        state.typedText = input.inputString();
        state.backspace = input.GetKeyDown(engine::KeyCode::Backspace);
        state.enter = input.GetKeyDown(engine::KeyCode::Return);
        return state;
    });
}

}  // namespace

GameBootstrap::GameBootstrap() = default;

GameBootstrap::~GameBootstrap() {
    if (m_pServer) m_pServer->Stop();
}

bool GameBootstrap::ApplyConnectionSettings(const AppOptions& options) {
    GameClient::Servers server = GameClient::Servers::Live;
    if (!options.server.empty() && !GameClient::TryParseServer(options.server, server)) {
        engine::LogError("--server " + options.server + " is not one of Local, LocalSBS, LocalCasa, Development, Live");
        return false;
    }
    ConnectionSettings settings;
    settings.Port = options.port;
    if (!options.host.empty()) {
        switch (server) {
            case GameClient::Servers::Local:
                engine::LogError("--host cannot move the Local server (always 127.0.0.1); choose another --server");
                return false;
            case GameClient::Servers::LocalSBS: settings.HostLocalSBS = options.host; break;
            case GameClient::Servers::LocalCasa: settings.HostLocalHome = options.host; break;
            case GameClient::Servers::Development: settings.HostDevelop = options.host; break;
            case GameClient::Servers::Live: settings.HostLive = options.host; break;
        }
    }
    if (!GameClient::ApplySettings(settings)) return false;
    GameManager::SessionServer = server;
    return true;
}

bool GameBootstrap::StartEmbeddedServer(const AppOptions& options, const std::string& profileFolder,
                                        const std::string& content) {
    server::ServerOptions serverOptions;
    serverOptions.Port = static_cast<uint16_t>(options.port);
    serverOptions.BindAddress = "127.0.0.1";
    serverOptions.DataDir = std::filesystem::path(profileFolder) / "server";
    serverOptions.ContentDir = content;
    serverOptions.LogToConsole = false;
    m_pServer = std::make_unique<server::Server>(serverOptions);
    try {
        m_pServer->Start();
    } catch (const std::exception& e) {
        engine::LogError(std::string("The embedded server could not start: ") + e.what() +
                         (options.port == 15150 ? " (another client or server may hold port 15150; pass --port)" : ""));
        m_pServer.reset();
        return false;
    }
    engine::Log("Embedded server listening on 127.0.0.1:" + std::to_string(m_pServer->Port()));
    return true;
}

bool GameBootstrap::Build(engine::World& world, const AppOptions& options, const std::string& profileFolder) {
    if (options.demoScene) {
        // The renderer's reference picture, without the game.
        BuildDemoScene(world);
        ConnectPointerToUI(world);
        return true;
    }
    if (!ApplyConnectionSettings(options)) return false;
    const std::filesystem::path content = server::FindContentDir();
    if (content.empty()) {
        engine::LogError("Cannot find the game content (a content/ folder with config.json above the executable)");
        return false;
    }
    if (options.embeddedServer && !StartEmbeddedServer(options, profileFolder, content.string())) return false;

    // Our live server is on this machine; the device's other interfaces say nothing about reaching it.
    if (IsLoopback(GameClient::GetServerHost()))
        world.GetService<engine::Platform>().SetNetworkReachable(true);

    ConnectPointerToUI(world);
    world.GetService<engine::Audio>().LoadClips(content);

    GameManager::DEBUG_ENABLED = options.debug;
    GameManager::ENABLE_BOT_SESSION = options.botSession;
    GameManagerSettings settings;
    settings.ContentDirectory = content.string();
    if (options.seed) settings.Seed = static_cast<uint32_t>(*options.seed);
    try {
        engine::GameObject* object = world.scene().CreateGameObject("GameManager");
        object->AddComponent<GameManager>(settings);
    } catch (const ContentError& e) {
        engine::LogError(std::string("Bad game content: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace vornith::app
