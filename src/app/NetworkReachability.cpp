/*
 * Works out from the flags alone which host a session would use, and whether that host counts as
 * this machine. Neither function changes any state or logs anything.
 */
#include "app/NetworkReachability.h"

#include "net/GameClient.h"

namespace vornith::app {

std::string ChosenServerHost(const AppOptions& kOptions) {
    GameClient::Servers eServer = GameClient::Servers::Live;
    // With no server name the parse is skipped and Live stands.
    if (!kOptions.server.empty() && !GameClient::TryParseServer(kOptions.server, eServer)) return {};
    if (eServer == GameClient::Servers::Local) return std::string(GameClient::HOST_LOCAL);
    if (!kOptions.host.empty()) return kOptions.host;
    const ConnectionSettings kDefaults;
    switch (eServer) {
        case GameClient::Servers::LocalSBS: return kDefaults.HostLocalSBS;
        case GameClient::Servers::LocalCasa: return kDefaults.HostLocalHome;
        case GameClient::Servers::Development: return kDefaults.HostDevelop;
        // Local has already returned above; Live leaves the switch for the return below.
        case GameClient::Servers::Local:
        case GameClient::Servers::Live: break;
    }
    return kDefaults.HostLive;
}

bool ForcesNetworkReachable(std::string_view strHost) {
    return strHost == "127.0.0.1" || strHost == "localhost" || strHost == "::1";
}

}  // namespace vornith::app
