#pragma once

#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace vornith::engine {

enum class LogLevel { Info, Warning, Error };

// One call style for every log line of the game. Lines go to spdlog's default logger; every line of that
// logger, whoever wrote it, also reaches the listeners
// (the debug overlay, tests). Safe from any thread.
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
bool LogsInfo();

// A line built from its parts in a buffer on the stack, and not at all when info lines are off: a line logged
// every frame costs no allocation.
template <typename T, typename... Args>
void Log(fmt::format_string<T, Args...> kFormat, T&& kFirst, Args&&... kRest) {
    if (!LogsInfo()) return;
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), kFormat, std::forward<T>(kFirst), std::forward<Args>(kRest)...);
    Log(std::string_view(line.data(), line.size()));
}

using LogListener = std::function<void(LogLevel, std::string_view)>;
int AddLogListener(LogListener listener);
void RemoveLogListener(int iListenerId);

}  // namespace vornith::engine
