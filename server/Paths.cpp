/*
 * Chooses a default data folder from the environment and creates a given folder when it is
 * missing.
 */
#include "server/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace vornith::server {

std::filesystem::path DefaultDataDir() {
    // An empty or relative value is passed over, so the result does not hang on the working
    // directory until the last fallback.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "vornith" / "server";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "vornith" / "server";
    }
    return std::filesystem::current_path() / "vornith-server-data";
}

void PrepareDataDir(const std::filesystem::path& kDir) {
    std::filesystem::path dir = kDir.lexically_normal();
    // A trailing slash leaves no filename: /srv/data/ becomes /srv/data, so that its parent is
    // /srv and not the folder itself.
    if (!dir.has_filename()) dir = dir.parent_path();
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        // The folders above keep the user's usual mode; the one holding the accounts is private from its first moment.
        if (dir.has_parent_path() && !std::filesystem::create_directories(dir.parent_path(), ec) && ec) {
            throw std::runtime_error("cannot create data folder " + dir.string() + ": " + ec.message());
        }
        // EEXIST is accepted because something else may have made the path since the check above;
        // the test below settles whether it is a folder.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::runtime_error("cannot create data folder " + dir.string() + ": " + std::strerror(errno));
        }
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        throw std::runtime_error("data folder " + dir.string() + " exists but is not a folder");
    }
}

}  // namespace vornith::server
