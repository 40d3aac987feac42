#include "server/Paths.h"

#include <cstdlib>
#include <stdexcept>

namespace vornith::server {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "vornith" / "server";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "vornith" / "server";
    }
    return std::filesystem::current_path() / "vornith-server-data";
}

void PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec)) {
        if (!std::filesystem::is_directory(dir, ec)) {
            throw std::runtime_error("data folder " + dir.string() + " exists but is not a folder");
        }
        return;
    }
    if (!std::filesystem::create_directories(dir, ec) && ec) {
        throw std::runtime_error("cannot create data folder " + dir.string() + ": " + ec.message());
    }
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

}  // namespace vornith::server
