/*
 * Hands each text on unchanged to the engine log function of the same severity.
 */
#include "data/GameLog.h"

#include "engine/Log.h"

namespace vornith {

void LogInfo(std::string_view strText) { engine::Log(strText); }
void LogWarning(std::string_view strText) { engine::LogWarning(strText); }
void LogError(std::string_view strText) { engine::LogError(strText); }

}  // namespace vornith
