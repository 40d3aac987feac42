#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace vornith::server {

// How long the match ticks take: a histogram the network thread adds to and any thread reads, in steps of 10 us up to
// 50 ms (longer ticks count in the last step), so that a load test can read the tick's quantiles while it runs.
class TickTimes {
public:
    static constexpr int64_t STEP_US = 10;
    static constexpr size_t STEPS = 5000;

    void Add(std::chrono::steady_clock::duration kTook);
    // Starts a new measuring window; ticks running meanwhile may land on either side.
    void Reset();

    struct Summary {
        uint64_t Count = 0;
        double P50Ms = 0;
        double P99Ms = 0;
        double MaxMs = 0;
    };
    Summary Summarize() const;

    // Matches running now.
    std::atomic<int64_t> Matches{0};

private:
    std::array<std::atomic<uint32_t>, STEPS> m_aSteps{};
    std::atomic<int64_t> m_iMaxUs{0};
};

}  // namespace vornith::server
