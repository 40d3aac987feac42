#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "net/WireEnums.h"

namespace vornith::server {

// A point of a map on the ground plane, as the scene places it (x and z; heroes walk at y 0).
struct MapPoint {
    float X = 0.0f;
    float Z = 0.0f;
};

// What the server knows of the arenas: their names (children of the scene's environment root), how many start
// points each side has ("Blue/0".., "Red/0"..), where the bonus points lie ("BonusPos_<index>", by index), and on
// capture-the-flag maps where the two flag bases and the centre flag stand. The scene holds the rest.
struct MapRecord {
    std::string_view Name;
    int32_t SpawnsPerTeam = 0;
    std::span<const MapPoint> BonusPoints;
    bool HasFlags = false;
    MapPoint FlagBaseBlue{};
    MapPoint FlagBaseRed{};
    MapPoint CenterFlag{};
};

class MapTable {
public:
    // The maps a mode is played on, never empty for a playable mode.
    static std::span<const MapRecord> For(GameplayTypes eMode);
    // The map of that name; none when no mode plays on it.
    static const MapRecord* Find(std::string_view strName);
};

}  // namespace vornith::server
