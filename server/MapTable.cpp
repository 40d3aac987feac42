#include "server/MapTable.h"

namespace vornith::server {

namespace {

constexpr MapRecord SMALL_ARENAS[] = {{"ArenaRuins", 5}, {"ArenaGrove", 5}};
constexpr MapRecord COLOSSEUM[] = {{"ArenaColosseum", 5}};
constexpr MapRecord CAPTURE_THE_FLAG[] = {{"WarsongValley", 5}};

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

}  // namespace vornith::server
