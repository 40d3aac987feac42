#include "data/GameLog.h"

#include <spdlog/spdlog.h>

namespace vornith {

void LogInfo(std::string_view strText) { spdlog::info("{}", strText); }
void LogWarning(std::string_view strText) { spdlog::warn("{}", strText); }
void LogError(std::string_view strText) { spdlog::error("{}", strText); }

}  // namespace vornith
