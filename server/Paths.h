#pragma once

#include <filesystem>

namespace vornith::server {

// Where accounts live unless told otherwise: $XDG_DATA_HOME/vornith/server, else ~/.local/share/vornith/server,
// else ./vornith-server-data.
std::filesystem::path DefaultDataDir();

// Creates the data folder (its owner's only, from the moment it exists) when missing; throws std::runtime_error
// when the path exists but is no folder or cannot be made.
void PrepareDataDir(const std::filesystem::path& kDir);

}  // namespace vornith::server
