#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Math.h"

namespace vornith {

// The lines waiting for the debug overlay, and whether an overlay takes them. Every line of the engine's log is
// queued while an overlay exists; Log and LogError queue lines of their own. Nothing is queued while the developer
// switch is off. Safe from any thread.
class DebugLog {
public:
    // Lines beyond this wait nowhere: the oldest are dropped, so a log without a reader cannot grow without end.
    static constexpr size_t MAX_QUEUED_LINES = 500;
    static constexpr std::string_view PLATFORM_LOG_PREFIX = "---- ";

    explicit DebugLog(const std::atomic<bool>& kEnabled) : m_kEnabled(kEnabled) {}
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    void Log(std::string_view strText);
    // The text in a colour tag.
    void Log(std::string_view strText, engine::Color kColor);
    // "ERROR : " and the text, in red; only while an overlay exists.
    void LogError(std::string_view strText);

    // The overlay that shows the lines: from now on the engine's log reaches the queue too. Main thread.
    void Register();
    void Unregister();
    bool HasInstance() const { return m_bHasInstance.load(); }

    // The waiting lines, oldest first, and the queue emptied.
    std::vector<std::string> TakeQueued();
    size_t QueuedCount() const;
    // Writes a shown line to the platform log with its prefix; the line does not come back to the queue.
    void WriteToPlatformLog(std::string_view strLine);

    // "<color=#RRGGBB>" + text + "</color>".
    static std::string ColorTag(std::string_view strText, engine::Color kColor);

private:
    void Queue(std::string strLine);

    const std::atomic<bool>& m_kEnabled;
    std::atomic<bool> m_bHasInstance{false};
    int m_iListener = 0;
    // The thread writing a shown line to the platform log; its own line is not queued again.
    std::atomic<std::thread::id> m_kEchoThread{};
    mutable std::mutex m_kLock;
    std::deque<std::string> logsQueue;
};

}  // namespace vornith
