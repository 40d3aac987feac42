#pragma once

#include <string_view>

#include "app/AppOptions.h"
#include "session/Session.h"

namespace vornith::app {

// The server and connection settings the flags choose: --server names it (Live by default), --host moves any but
// the Local server, --port applies to all. False, with the reason logged, when the flags are unusable.
bool ChooseServer(const AppOptions& kOptions, SessionSettings& kSession);

// A server on this machine is reached over loopback whatever the other interfaces say, so the answer is forced on
// for it; for any other host the platform is asked.
bool ForcesNetworkReachable(std::string_view strHost);

}  // namespace vornith::app
