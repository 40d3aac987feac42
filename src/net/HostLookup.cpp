/*
 * Resolves a host synchronously on an io_context made for this one call, then turns each
 * endpoint's address into text in the resolver's order.
 */
#include "net/HostLookup.h"

#include <asio.hpp>

namespace vornith {

std::vector<std::string> LookUpHost(const std::string& strHost, std::string& strFailure) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::error_code ec;
    // Passing ec makes resolve report a failure there instead of throwing.
    const asio::ip::tcp::resolver::results_type results = resolver.resolve(strHost, "", ec);
    std::vector<std::string> addresses;
    if (ec) {
        strFailure = ec.message();
        return addresses;
    }
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
    if (addresses.empty()) strFailure = "no address found";
    return addresses;
}

}  // namespace vornith
