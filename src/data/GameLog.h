#pragma once

#include <string_view>

namespace vornith {

// Log lines of the game data and profile code; they go to the default logger the engine log feeds.
void LogInfo(std::string_view strText);
void LogWarning(std::string_view strText);
void LogError(std::string_view strText);

}  // namespace vornith
