#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace vornith {

// Positions and directions on the wire: three numbers with two decimals joined by '$' ("1.50$0.00$-3.25").
std::string FormatPositionText(engine::Vector3 kPoint);
// False, with kOut left alone, unless the text holds exactly three numbers joined by '$'.
bool ParsePositionText(std::string_view strText, engine::Vector3& kOut);

}  // namespace vornith
