/*
 * Turns the parsed options into a running game, or into the demo scene alone. Build picks the
 * server, finds the content folder, starts the embedded server if asked, and then gets the
 * remaining work from Steps as an ordered list. A headless run goes through that list on the spot,
 * while a windowed run hands it to UIPreloader and returns before the work is done. The steps
 * share state through the world's services and m_kRecords, which the first step fills and the last
 * one empties, so their order matters. Failures are logged where they occur and travel upwards as
 * false, or through m_bFailed once Build has returned.
 */
#include "app/GameBootstrap.h"

#include <filesystem>
#include <stdexcept>

#include "app/DemoScene.h"
#include "app/ServerChoice.h"
#include "audio/AudioManager.h"
#include "data/ContentError.h"
#include "data/ContentLoader.h"
#include "effects/EffectsManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/EventSystem.h"
#include "match/GameScene.h"
#include "net/GameClient.h"
#include "net/Protocol.h"
#include "paths/ContentSearch.h"
#include "server/Server.h"
#include "session/GameManager.h"

namespace vornith::app {

namespace {

// The event system reads the engine's one pointer each frame.
void ConnectPointerToUI(engine::World& world) {
    // The callback keeps a reference to the Input service, so both services must already exist
    // here and Input must live as long as the callback is in use. A fresh PointerState is filled
    // on every call, so nothing carries over between frames.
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

// Constructor and destructor are defined here because the header only forward-declares Server, and
// unique_ptr needs the complete type to delete it.
GameBootstrap::GameBootstrap() = default;

GameBootstrap::~GameBootstrap() {
    // Null when no embedded server was asked for or when its start failed.
    if (m_pServer) m_pServer->Stop();
}

bool GameBootstrap::StartEmbeddedServer(const AppOptions& options, const std::string& profileFolder,
                                        const std::string& content) {
    server::ServerOptions serverOptions;
    serverOptions.Port = static_cast<uint16_t>(options.port);
    // Bound to loopback, so only programs on this machine can connect.
    serverOptions.BindAddress = "127.0.0.1";
    serverOptions.DataDir = std::filesystem::path(profileFolder) / "server";
    serverOptions.ContentDir = content;
    serverOptions.LogToConsole = false;
    // The automated test run plays every mode and class; a normal client's server keeps every unlock check.
    serverOptions.OpenUnlocks = options.botSession;
    m_pServer = std::make_unique<server::Server>(serverOptions);
    try {
        m_pServer->Start();
    } catch (const std::exception& e) {
        // The hint is added only when the default port was used; someone who passed another port
        // already knows the flag.
        const std::string hint = " (another client or server may hold port " + std::to_string(PORT) + "; pass --port)";
        engine::LogError(std::string("The embedded server could not start: ") + e.what() +
                         (options.port == PORT ? hint : std::string()));
        // Dropped at once, so the destructor doesn't call Stop on a server that never started.
        m_pServer.reset();
        return false;
    }
    engine::Log("Embedded server listening on 127.0.0.1:" + std::to_string(m_pServer->Port()));
    return true;
}

// Nothing runs here; each step is a closure that returns false to stop the start-up. They may run
// after Build has returned, so the content path and settings are captured by value, while this
// object, the world and the backend are captured by reference or pointer and must still be alive.
std::vector<PreloadStep> GameBootstrap::Steps(engine::World& world, engine::Backend& backend,
                                              const std::filesystem::path& content, SessionSettings settings) {
    std::vector<PreloadStep> steps;
    steps.push_back({"content", [this, content] {
                         try {
                             // Only ContentError becomes a logged failure; any other exception
                             // passes through to whoever runs the step.
                             m_kRecords = ContentLoader::Load(content);
                         } catch (const ContentError& e) {
                             engine::LogError(std::string("Bad game content: ") + e.what());
                             return false;
                         }
                         return true;
                     }});
    // The effects service has to be added before GameScene::Load, which registers effects with it.
    steps.push_back({"scene", [&world, content] {
                         // The scene's effects go into the effects service as it loads.
                         world.AddService<EffectsManager>(world);
                         try {
                             GameScene::Load(world, content);
                         } catch (const engine::SceneError& e) {
                             engine::LogError(std::string("Bad scene data: ") + e.what());
                             return false;
                         }
                         return true;
                     }});
    steps.push_back({"sprites", [&backend] {
                         backend.LoadSprites();
                         return true;
                     }});
    // The clips are loaded into the engine's Audio service first, and the manager that plays them
    // by name is added after.
    steps.push_back({"sounds", [&world, content] {
                         const engine::ClipLoadReport report = world.GetService<engine::Audio>().LoadClips(content);
                         engine::Log("Sounds: " + std::to_string(report.synthesised) + " made, " +
                                     std::to_string(report.files) + " read");
                         // The game's sounds by name, over the engine's voices.
                         world.AddService<AudioManager>(world);
                         return true;
                     }});
    // Mutable because it moves its own copy of the settings, and the records too, into the
    // controller. The step can therefore run only once, and only after the content step.
    steps.push_back({"controller", [this, &world, settings]() mutable {
                         try {
                             engine::GameObject* object = world.scene().CreateGameObject("GameManager");
                             object->AddComponent<GameManager>(std::move(m_kRecords), std::move(settings));
                         } catch (const ContentError& e) {
                             engine::LogError(std::string("Bad game content: ") + e.what());
                             return false;
                         }
                         return true;
                     }});
    return steps;
}

bool GameBootstrap::Build(engine::World& world, engine::Backend& backend, const AppOptions& options,
                          const std::string& profileFolder) {
    // Returns before any server or content look-up, so the server flags have no effect on the
    // demo.
    if (options.demoScene) {
        // The renderer's reference picture, without the game.
        backend.LoadSprites();
        BuildDemoScene(world);
        ConnectPointerToUI(world);
        return true;
    }
    SessionSettings session;
    // Bad server flags are refused first, before a server is started or anything is added to the
    // world.
    if (!ChooseServer(options, session)) return false;
    const paths::ContentSearch search = paths::FindContent(options.content);
    if (!search.Found()) {
        engine::LogError(search.FailureMessage());
        return false;
    }
    const std::filesystem::path& content = search.Folder;
    engine::Log("Game content from " + content.string());
    // The server is started before the steps are made, so it is already listening when the
    // controller is created.
    if (options.embeddedServer && !StartEmbeddedServer(options, profileFolder, content.string())) return false;

    // The host is taken from the finished settings, so --host counts: a Development server moved
    // to localhost is forced reachable. For other hosts the platform's own answer is left alone.
    if (ForcesNetworkReachable(GameClient::GetServerHost(session.Connection, session.Server)))
        world.GetService<engine::Platform>().SetNetworkReachable(true);

    ConnectPointerToUI(world);
    session.DebugEnabled = options.debug;
    session.BotSession = options.botSession;
    session.BotSessionReconnects = options.botReconnect;
    // The session keeps only the low 32 bits, so 4294967297 becomes 1. Without the flag its Seed
    // keeps the default.
    if (options.seed) session.Seed = static_cast<uint32_t>(*options.seed);
    std::vector<PreloadStep> steps = Steps(world, backend, content, std::move(session));
    if (options.headless) {
        // Nobody watches a headless run load: the game is there before its first frame.
        for (const PreloadStep& step : steps)
            if (!step.Run()) return false;
        engine::Log("FINISHED LOADING THE GAME");
        return true;
    }
    // Returning true here means only that loading has been set up. If a step fails later, the
    // callback records it for Failed() and asks the world to quit.
    UIPreloader::Build(world.scene(), std::move(steps), [this, &world](bool bLoaded) {
        if (bLoaded) return;
        m_bFailed = true;
        world.RequestQuit();
    });
    return true;
}

}  // namespace vornith::app
