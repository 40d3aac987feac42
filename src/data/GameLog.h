#pragma once

#include <string_view>

namespace vornith {

// Log lines of the game data and profile code, through the engine log (debug overlay, tests).
void LogInfo(std::string_view strText);
void LogWarning(std::string_view strText);
void LogError(std::string_view strText);

}  // namespace vornith
