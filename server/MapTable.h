#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "net/WireEnums.h"

namespace vornith::server {

// What the server knows of the arenas: their names (children of the scene's environment root) and how many start
// points each side has ("Blue/0".., "Red/0"..). It names maps and spawn indices only; the scene holds the rest.
struct MapRecord {
    std::string_view Name;
    int32_t SpawnsPerTeam = 0;
};

class MapTable {
public:
    // The maps a mode is played on, never empty for a playable mode.
    static std::span<const MapRecord> For(GameplayTypes eMode);
};

}  // namespace vornith::server
