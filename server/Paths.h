#pragma once

#include <filesystem>

namespace vornith::server {

// Where accounts live unless told otherwise: $XDG_DATA_HOME/vornith/server, else ~/.local/share/vornith/server,
// else ./vornith-server-data.
std::filesystem::path DefaultDataDir();

// Creates the data folder (readable by its owner only) when missing; throws std::runtime_error when the path
// exists but is no folder or cannot be made.
void PrepareDataDir(const std::filesystem::path& dir);

}  // namespace vornith::server
