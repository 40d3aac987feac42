#pragma once

#include <cstdint>

namespace vornith {

// How a match ended for this player, as GAME_UPDATE carries it; GameManager aliases it as
// GameManager::GameResultsTypes.
enum class GameResultsTypes : int32_t { invalid = 0, win = 1, lose = 2, draw = 3, winotherteamleft = 4 };

}  // namespace vornith
