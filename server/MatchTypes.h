#pragma once

#include <cstdint>

#include "net/WireEnums.h"

namespace vornith::server {

// Bots are heroes from this id up; connection ids, which are the players' hero ids, stay below it.
inline constexpr int32_t FIRST_BOT_ID = 1'000'000'000;

// The match clock's steps per second.
inline constexpr int32_t TICKS_PER_SECOND = 20;

}  // namespace vornith::server
