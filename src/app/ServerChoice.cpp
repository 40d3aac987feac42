/*
 * Turns the server, host and port flags into the session's connection settings, refusing
 * combinations that make no sense with a logged reason.
 */
#include "app/ServerChoice.h"

#include "engine/core/Log.h"
#include "net/GameClient.h"

namespace vornith::app {

// The session's Server is set only on success, but Connection may already be changed when this
// returns false, so a caller should drop the session then.
bool ChooseServer(const AppOptions& kOptions, SessionSettings& kSession) {
    GameClient::Servers eServer = GameClient::Servers::Live;
    if (!kOptions.server.empty() && !GameClient::TryParseServer(kOptions.server, eServer)) {
        engine::LogError("--server " + kOptions.server +
                         " is not one of Local, LocalSBS, LocalCasa, Development, Live");
        return false;
    }
    ConnectionSettings& settings = kSession.Connection;
    settings.Port = kOptions.port;
    if (!kOptions.host.empty()) {
        // The host replaces the entry of the chosen server only: --host without --server changes
        // HostLive.
        switch (eServer) {
            case GameClient::Servers::Local:
                engine::LogError("--host cannot move the Local server (always 127.0.0.1); choose another --server");
                return false;
            case GameClient::Servers::LocalSBS: settings.HostLocalSBS = kOptions.host; break;
            case GameClient::Servers::LocalCasa: settings.HostLocalHome = kOptions.host; break;
            case GameClient::Servers::Development: settings.HostDevelop = kOptions.host; break;
            case GameClient::Servers::Live: settings.HostLive = kOptions.host; break;
        }
    }
    // Checked last, so that the port and any replaced host are covered.
    if (!GameClient::CheckSettings(settings)) return false;
    kSession.Server = eServer;
    return true;
}

bool ForcesNetworkReachable(std::string_view strHost) {
    return strHost == "127.0.0.1" || strHost == "localhost" || strHost == "::1";
}

}  // namespace vornith::app
