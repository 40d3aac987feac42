#pragma once

#include <functional>
#include <string_view>

namespace vornith::engine {

enum class LogLevel { Info, Warning, Error };

// One call style for every log line of the game. Lines go to spdlog's default logger; every line of that
// logger, whoever wrote it, also reaches the listeners
// (the debug overlay, tests). Safe from any thread.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

using LogListener = std::function<void(LogLevel, std::string_view)>;
int AddLogListener(LogListener listener);
void RemoveLogListener(int iListenerId);

}  // namespace vornith::engine
