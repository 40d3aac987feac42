#pragma once

#include <filesystem>

namespace vornith::server {

// The repository's content/ folder: the nearest folder above the running executable that holds
// content/config.json. Empty when there is none.
std::filesystem::path FindContentDir();

// Where accounts live unless told otherwise: $XDG_DATA_HOME/vornith/server, else ~/.local/share/vornith/server,
// else ./vornith-server-data.
std::filesystem::path DefaultDataDir();

// Creates the data folder (readable by its owner only) when missing; throws std::runtime_error when the path
// exists but is no folder or cannot be made.
void PrepareDataDir(const std::filesystem::path& dir);

}  // namespace vornith::server
