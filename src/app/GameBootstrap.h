#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "data/GameContent.h"
#include "engine/core/World.h"
#include "engine/platform/Backend.h"
#include "session/Session.h"
#include "session/UIPreloader.h"

namespace vornith::server {
class Server;
}

namespace vornith::app {

// Builds the game into a started engine: connection settings from the flags, the embedded local server
// when asked for, then the start-up work (content, scene, sprites, sounds, the session controller). A window shows
// that work on the loading screen, a step a frame; a headless run does it all at once. It outlives the world, so the
// embedded server stops only after the client has said goodbye.
class GameBootstrap {
public:
    GameBootstrap();
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    // False, with the reason logged, when the game cannot start (bad flags, content, server port taken). Work left
    // to the loading screen that fails later ends the frame loop and sets Failed.
    bool Build(engine::World& world, engine::Backend& backend, const AppOptions& options,
               const std::string& profileFolder);
    bool Failed() const { return m_bFailed; }

    // The start-up work in its order; the settings are those the flags chose.
    std::vector<PreloadStep> Steps(engine::World& world, engine::Backend& backend, const std::filesystem::path& content,
                                   SessionSettings settings);

private:
    bool StartEmbeddedServer(const AppOptions& options, const std::string& profileFolder, const std::string& content);

    std::unique_ptr<server::Server> m_pServer;
    // Read by the content step, handed to the controller by the last one.
    GameContent m_kRecords;
    bool m_bFailed = false;
};

}  // namespace vornith::app
