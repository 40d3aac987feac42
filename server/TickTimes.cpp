/*
 * Counts durations in a fixed array of atomics and works out quantiles only on request. Add takes
 * no lock, so the recording thread never waits for a reader, and Summarize computes both quantiles
 * from one copy of the counters, so they share the same total while ticks keep arriving.
 */
#include "server/TickTimes.h"

#include <algorithm>

namespace vornith::server {

void TickTimes::Add(std::chrono::steady_clock::duration kTook) {
    const int64_t us = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::microseconds>(kTook).count());
    // 1234 us goes to step 123; 50 ms and more go to step 4999.
    const size_t step = std::min<size_t>(static_cast<size_t>(us / STEP_US), STEPS - 1);
    m_aSteps[step].fetch_add(1, std::memory_order_relaxed);
    // Load and store are separate operations, which relies on a single thread calling Add.
    if (us > m_iMaxUs.load(std::memory_order_relaxed)) m_iMaxUs.store(us, std::memory_order_relaxed);
}

void TickTimes::Reset() {
    for (auto& step : m_aSteps) step.store(0, std::memory_order_relaxed);
    m_iMaxUs.store(0, std::memory_order_relaxed);
}

TickTimes::Summary TickTimes::Summarize() const {
    std::array<uint32_t, STEPS> counts{};
    uint64_t total = 0;
    for (size_t i = 0; i < STEPS; ++i) total += counts[i] = m_aSteps[i].load(std::memory_order_relaxed);
    Summary summary;
    summary.Count = total;
    if (total == 0) return summary;
    // The upper edge of the step that holds the quantile: never reports a tick as shorter than it was.
    const auto quantile = [&](double q) {
        // The rank is rounded and at least 1: of 10 ticks, the median is the 5th shortest and the
        // 0.99 quantile the 10th.
        const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(q * static_cast<double>(total) + 0.5));
        uint64_t seen = 0;
        for (size_t i = 0; i < STEPS; ++i) {
            seen += counts[i];
            if (seen >= rank) return static_cast<double>((i + 1) * STEP_US) / 1000.0;
        }
        return static_cast<double>(STEPS * STEP_US) / 1000.0;
    };
    summary.P50Ms = quantile(0.5);
    summary.P99Ms = quantile(0.99);
    summary.MaxMs = static_cast<double>(m_iMaxUs.load(std::memory_order_relaxed)) / 1000.0;
    return summary;
}

}  // namespace vornith::server
