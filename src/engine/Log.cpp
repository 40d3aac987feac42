/*
 * Sends each message to spdlog at its level and then to the registered listeners. The three public
 * log functions differ only in the level they hand to Emit. The listeners live in one process-wide
 * registry whose lock covers adding, removing and calling them.
 */
#include "engine/Log.h"

#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

namespace vornith::engine {

namespace {

struct Listeners {
    std::recursive_mutex lock;  // a listener may log
    std::map<int, LogListener> byId;
    int nextId = 1;
};

// Built on first use, so a message logged during another file's static initialisation still finds
// a registry.
Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}

void Emit(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", text); break;
        case LogLevel::Warning: spdlog::warn("{}", text); break;
        case LogLevel::Error: spdlog::error("{}", text); break;
    }
    Listeners& listeners = TheListeners();
    std::lock_guard guard(listeners.lock);
    for (auto& [id, listener] : listeners.byId) listener(level, text);
}

}  // namespace

void Log(std::string_view text) { Emit(LogLevel::Info, text); }
void LogWarning(std::string_view text) { Emit(LogLevel::Warning, text); }
void LogError(std::string_view text) { Emit(LogLevel::Error, text); }

int AddLogListener(LogListener listener) {
    Listeners& listeners = TheListeners();
    std::lock_guard guard(listeners.lock);
    // Ids count up from 1 and are not given again after a removal, so an old id erases nothing.
    const int id = listeners.nextId++;
    listeners.byId.emplace(id, std::move(listener));
    return id;
}

void RemoveLogListener(int iListenerId) {
    Listeners& listeners = TheListeners();
    std::lock_guard guard(listeners.lock);
    listeners.byId.erase(iListenerId);
}

}  // namespace vornith::engine
