#pragma once

#include <cstddef>

namespace vornith::wire {

// STATUS_UPDATE's status text: one decimal digit per status, a status holds while its digit is above 0.
namespace StatusText {
constexpr std::size_t FROZEN = 0;
constexpr std::size_t STUNNED = 1;
constexpr std::size_t POLYMORPH = 2;
constexpr std::size_t SILENCED = 3;
constexpr std::size_t ROOTED = 4;
constexpr std::size_t FEARED = 5;
constexpr std::size_t INVISIBLE = 6;
// The arcane charges, 0 to 9.
constexpr std::size_t ARCANE_CHARGES = 7;
constexpr std::size_t LENGTH = 8;
}  // namespace StatusText

// STATUS_UPDATE's buff text: '1' while the buff is on.
namespace BuffText {
constexpr std::size_t BLAZING_SPEED = 0;
constexpr std::size_t THUNDERBOLT = 1;
constexpr std::size_t INCINERATE = 2;
constexpr std::size_t ICE_BARRIER = 3;
constexpr std::size_t HOLY_SHIELD = 4;
constexpr std::size_t LENGTH = 5;
}  // namespace BuffText

// SKILL_HIT's flags: '1' when set; the first character is not read.
namespace HitFlags {
constexpr std::size_t CRITICAL = 1;
constexpr std::size_t ABSORB = 2;
constexpr std::size_t ABSORB_SUPPRESSED = 3;
constexpr std::size_t LENGTH = 4;
}  // namespace HitFlags

// The bot placeholder an END_CAST carries instead of a position or a direction.
constexpr const char* BOT_CAST_PLACEHOLDER = "bxx";

}  // namespace vornith::wire
