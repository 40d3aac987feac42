/*
 * Writes the engine's log lines to spdlog's default logger and passes that logger's lines on to
 * registered listeners. A single shared sink holds the listeners; it joins the default logger when
 * a listener is added, or earlier if the app installs it through LogListenerSink.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/LogSink.h"

namespace vornith::engine {

namespace {

// Hands every line of the default logger to the listeners, whichever module wrote it.
class ListenerSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    int Add(LogListener listener) {
        std::lock_guard guard(m_kLock);
        // Ids start at 1 and are not reused, so a stale id cannot remove a later listener.
        const int id = m_iNextId++;
        m_kListeners.emplace(id, std::move(listener));
        return id;
    }
    void Remove(int iListenerId) {
        std::lock_guard guard(m_kLock);
        m_kListeners.erase(iListenerId);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The base class locks with a null mutex, so this lock alone guards the listeners. It is
        // held while they run, and lines from other threads wait for them.
        std::lock_guard guard(m_kLock);
        // Critical counts as Error; debug and trace count as Info.
        const LogLevel level = msg.level >= spdlog::level::err    ? LogLevel::Error
                               : msg.level == spdlog::level::warn ? LogLevel::Warning
                                                                  : LogLevel::Info;
        const std::string_view text(msg.payload.data(), msg.payload.size());
        for (auto& [id, listener] : m_kListeners) listener(level, text);
    }
    void flush_() override {}

private:
    // Recursive: a listener may log.
    std::recursive_mutex m_kLock;
    // Ordered by id, so listeners hear a line in the order they were added. Adding one during
    // delivery does not invalidate the loop.
    std::map<int, LogListener> m_kListeners;
    int m_iNextId = 1;
};

const std::shared_ptr<ListenerSink>& TheSink() {
    static const auto sink = std::make_shared<ListenerSink>();
    return sink;
}

void AttachToDefaultLogger() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Checked on each call, because a second entry would deliver every line twice and a replaced
    // default logger may lack the sink.
    if (std::find(sinks.begin(), sinks.end(), TheSink()) == sinks.end()) sinks.push_back(TheSink());
}

}  // namespace

// The text goes in as an argument, so braces in it are not read as a format.
void Log(std::string_view text) { spdlog::info("{}", text); }
void LogWarning(std::string_view text) { spdlog::warn("{}", text); }
void LogError(std::string_view text) { spdlog::error("{}", text); }
bool LogsInfo() { return spdlog::default_logger_raw()->should_log(spdlog::level::info); }

int AddLogListener(LogListener listener) {
    AttachToDefaultLogger();
    return TheSink()->Add(std::move(listener));
}

void RemoveLogListener(int iListenerId) { TheSink()->Remove(iListenerId); }

spdlog::sink_ptr LogListenerSink() { return TheSink(); }

}  // namespace vornith::engine
