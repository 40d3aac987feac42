#pragma once

#include <cstdint>

#include "net/EnumNames.h"

namespace vornith {

// How hard the bots of a match play, as MATCH_START carries it; GameManager aliases it as
// GameManager::BotsDifficulties. It sets how fast a bot walks.
enum class BotsDifficulties : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, ULTRA_HARD = 3 };

template <>
struct EnumInfo<BotsDifficulties> {
    static std::span<const EnumEntry<BotsDifficulties>> Entries();
};

}  // namespace vornith
