#pragma once

namespace vornith::engine {

// Whether an interface other than loopback is up, running and holds an IPv4 or IPv6 address: the system offers a
// way out. The kernel is asked over a routing socket into a buffer on the stack, so the check allocates nothing,
// however often the connection watchdog runs it.
bool HasReachableInterface();

}  // namespace vornith::engine
