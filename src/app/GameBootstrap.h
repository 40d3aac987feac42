#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/World.h"
#include "session/Session.h"

namespace vornith::server {
class Server;
}

namespace vornith::app {

// Builds the game into a started engine: connection settings from the flags, the embedded local server
// when asked for, and the session controller. It outlives the world, so the embedded server stops only
// after the client has said goodbye.
class GameBootstrap {
public:
    GameBootstrap();
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    // False, with the reason logged, when the game cannot start (bad flags, content, server port taken).
    bool Build(engine::World& world, const AppOptions& options, const std::string& profileFolder);

private:
    bool StartEmbeddedServer(const AppOptions& options, const std::string& profileFolder, const std::string& content);

    std::unique_ptr<server::Server> m_pServer;
};

}  // namespace vornith::app
