#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vornith {

// Turns a host (a name or an address) into the addresses to try, as text, in order. It blocks, so the
// connection runs it on a thread of its own and abandons it when stopped. On failure it returns nothing
// and says why in strFailure.
using HostLookup = std::function<std::vector<std::string>(const std::string& strHost, std::string& strFailure)>;

// The system's resolver.
std::vector<std::string> LookUpHost(const std::string& strHost, std::string& strFailure);

}  // namespace vornith
