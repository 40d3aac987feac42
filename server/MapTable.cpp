/*
 * Keeps the arenas in compile-time tables and finds them by mode or by name. Both lookups return
 * views or pointers into static constants, so a caller may hold on to them. The order of bonus
 * points matters: MatchBonuses uses the index as the point's number and to pick the bonus type.
 */
#include "server/MapTable.h"

#include <array>

namespace vornith::server {

namespace {

// The arenas' points, as tools/mapgen places them in content/maps (a test holds the two together).
constexpr MapPoint RUINS_BONUS[] = {{-5, 0}, {5, 0}};
constexpr MapPoint GROVE_BONUS[] = {{0, 4}, {0, -4}};
// Opposite points get the same type, as even indexes heal and odd ones give power: (11, 0) and
// (-11, 0) heal.
constexpr MapPoint COLOSSEUM_BONUS[] = {{11, 0}, {0, 11}, {-11, 0}, {0, -11}};
constexpr MapPoint WARSONG_BONUS[] = {{-11, -8}, {11, 8}, {11, -8}, {-11, 8}};

constexpr MapRecord SMALL_ARENAS[] = {{.Name = "ArenaRuins", .SpawnsPerTeam = 5, .BonusPoints = RUINS_BONUS},
                                      {.Name = "ArenaGrove", .SpawnsPerTeam = 5, .BonusPoints = GROVE_BONUS}};
constexpr MapRecord COLOSSEUM[] = {{.Name = "ArenaColosseum", .SpawnsPerTeam = 5, .BonusPoints = COLOSSEUM_BONUS}};
constexpr MapRecord CAPTURE_THE_FLAG[] = {{"WarsongValley", 5, WARSONG_BONUS, true, {0, -24}, {0, 24}, {0, 0}}};

// Find searches only the tables listed here, so a new table needs an entry here as well as a case
// in For.
constexpr std::array<std::span<const MapRecord>, 3> ALL_MAPS = {SMALL_ARENAS, COLOSSEUM, CAPTURE_THE_FLAG};

}  // namespace

std::span<const MapRecord> MapTable::For(GameplayTypes eMode) {
    switch (eMode) {
        case GameplayTypes::PRACTICE:
        case GameplayTypes::DUEL: return SMALL_ARENAS;
        case GameplayTypes::DEATHMATCH:
        case GameplayTypes::BRAWL: return COLOSSEUM;
        case GameplayTypes::WARSONG: return CAPTURE_THE_FLAG;
        default: return {};
    }
}

const MapRecord* MapTable::Find(std::string_view strName) {
    for (std::span<const MapRecord> maps : ALL_MAPS) {
        for (const MapRecord& map : maps) {
            if (map.Name == strName) return &map;
        }
    }
    return nullptr;
}

}  // namespace vornith::server
