#pragma once

#include <cstdint>

#include "data/EnumNames.h"

namespace vornith {

// Game modes as they travel in messages; GameManager aliases it as GameManager::GameplayTypes.
enum class GameplayTypes : int32_t {
    Invalid = 0,
    PRACTICE = 5,
    DUEL = 6,
    DEATHMATCH = 7,
    WARSONG = 8,
    BRAWL = 9,
};

template <>
struct EnumInfo<GameplayTypes> {
    static std::span<const EnumEntry<GameplayTypes>> Entries();
};

}  // namespace vornith
