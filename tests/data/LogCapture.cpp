/*
 * Hooks a recording sink into spdlog's default logger for as long as the object lives, so a test
 * can ask what was logged. The constructor appends the sink, and the destructor removes exactly
 * that one by pointer. Queries search a copy taken under the sink's mutex.
 */
#include "LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace vornith::test {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> Snapshot() {
        std::lock_guard guard(mutex_);
        return lines;
    }
    void Reset() {
        std::lock_guard guard(mutex_);
        lines.clear();
    }

protected:
    std::vector<std::string> lines;

    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The base sink already holds mutex_ here, so locking again would deadlock. The payload is
        // only a view of the logger's buffer, hence the copy.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

LogCapture::LogCapture() : m_pSink(std::make_shared<Sink>()) { spdlog::default_logger()->sinks().push_back(m_pSink); }

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_pSink), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const { return m_pSink->Snapshot(); }

bool LogCapture::Contains(const std::string& strLine) const {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

bool LogCapture::ContainsPrefix(const std::string& strPrefix) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(strPrefix); });
}

void LogCapture::Clear() { m_pSink->Reset(); }

}  // namespace vornith::test
