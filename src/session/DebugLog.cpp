/*
 * Collects log lines in a bounded queue that TakeQueued empties. Lines arrive through Log and
 * LogError or through the engine log listener that Register adds, and both ways end in Queue,
 * under the lock. WriteToPlatformLog sends shown lines into the engine's log again, so it marks
 * its thread for the listener to skip.
 */
#include "session/DebugLog.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace vornith {

namespace {

constexpr engine::Color ERROR_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color WARNING_COLOR{1.0f, 0.8f, 0.2f, 1.0f};

// Adding 0.5 before the cut rounds to nearest: 0.2 gives 51.5 and so 51. The clamp keeps the
// result within two hex digits.
int Channel(float fValue) { return static_cast<int>(std::clamp(fValue, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// The listener captures this, so it must be removed before the object goes.
DebugLog::~DebugLog() { Unregister(); }

std::string DebugLog::ColorTag(std::string_view strText, engine::Color kColor) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%02X%02X%02X", Channel(kColor.r), Channel(kColor.g), Channel(kColor.b));
    return "<color=#" + std::string(hex) + ">" + std::string(strText) + "</color>";
}

void DebugLog::Queue(std::string strLine) {
    std::lock_guard guard(m_kLock);
    logsQueue.push_back(std::move(strLine));
    while (logsQueue.size() > MAX_QUEUED_LINES) logsQueue.pop_front();
}

void DebugLog::Log(std::string_view strText) {
    if (!m_kEnabled.load()) return;
    Queue(std::string(strText));
}

void DebugLog::Log(std::string_view strText, engine::Color kColor) {
    if (!m_kEnabled.load()) return;
    Queue(ColorTag(strText, kColor));
}

void DebugLog::LogError(std::string_view strText) {
    if (!m_kEnabled.load() || !HasInstance()) return;
    Queue(ColorTag("ERROR : " + std::string(strText), ERROR_COLOR));
}

void DebugLog::Register() {
    // The exchange lets only the first of repeated calls add a listener.
    if (m_bHasInstance.exchange(true)) return;
    m_iListener = engine::AddLogListener([this](engine::LogLevel eLevel, std::string_view strText) {
        // Comparing thread IDs, not a plain flag, keeps lines that other threads log during an
        // echo.
        if (std::this_thread::get_id() == m_kEchoThread.load() || !m_kEnabled.load()) return;
        switch (eLevel) {
            case engine::LogLevel::Error: Queue(ColorTag(strText, ERROR_COLOR)); break;
            case engine::LogLevel::Warning: Queue(ColorTag(strText, WARNING_COLOR)); break;
            case engine::LogLevel::Info: Queue(std::string(strText)); break;
        }
    });
}

void DebugLog::Unregister() {
    if (!m_bHasInstance.exchange(false)) return;
    engine::RemoveLogListener(m_iListener);
    m_iListener = 0;
}

std::vector<std::string> DebugLog::TakeQueued() {
    std::lock_guard guard(m_kLock);
    std::vector<std::string> lines(std::make_move_iterator(logsQueue.begin()),
                                   std::make_move_iterator(logsQueue.end()));
    // The deque still holds the moved-from strings, so it has to be cleared under the same lock.
    logsQueue.clear();
    return lines;
}

size_t DebugLog::QueuedCount() const {
    std::lock_guard guard(m_kLock);
    return logsQueue.size();
}

void DebugLog::WriteToPlatformLog(std::string_view strLine) {
    m_kEchoThread.store(std::this_thread::get_id());
    engine::Log(std::string(PLATFORM_LOG_PREFIX) + std::string(strLine));
    // A default ID matches no running thread, so this ends the skipping.
    m_kEchoThread.store(std::thread::id{});
}

}  // namespace vornith
