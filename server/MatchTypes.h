#pragma once

#include <cstdint>

namespace vornith::server {

// How a match ended for one player, as GAME_UPDATE carries it.
enum class GameResultsTypes : int32_t { invalid = 0, win = 1, lose = 2, draw = 3, winotherteamleft = 4 };

// How hard the bots of a match play, as MATCH_START carries it.
enum class BotsDifficulties : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, ULTRA_HARD = 3 };

// Bots are heroes from this id up; connection ids, which are the players' hero ids, stay below it.
inline constexpr int32_t FIRST_BOT_ID = 1'000'000'000;

// The match clock's steps per second.
inline constexpr int32_t TICKS_PER_SECOND = 20;

}  // namespace vornith::server
