#pragma once

#include <string>
#include <string_view>

#include "app/AppOptions.h"

namespace vornith::app {

// The host the flags send the session to: the Local server is always loopback, --host moves any other, and
// without it the chosen server's deployment default stands (the Live server of a desktop build is the embedded one).
// Empty for a server name that is not in the list, or a server with no host configured.
std::string ChosenServerHost(const AppOptions& kOptions);

// A server on this machine is reached over loopback whatever the other interfaces say, so the answer is forced on
// for it; for any other host the platform is asked.
bool ForcesNetworkReachable(std::string_view strHost);

}  // namespace vornith::app
