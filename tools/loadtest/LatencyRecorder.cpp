/*
 * Computes latency quantiles by nearest rank on a sorted copy, leaving the samples untouched.
 */
#include "LatencyRecorder.h"

#include <algorithm>
#include <cmath>

namespace vornith::loadtest {

double LatencyRecorder::QuantileMs(double q) const {
    if (m_kSamples.empty()) return 0.0;
    std::vector<Duration> sorted = m_kSamples;
    std::sort(sorted.begin(), sorted.end());
    // For 10 samples, q 0.5 gives rank 5 and 0.95 gives rank 10.
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    const Duration at = sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
    return std::chrono::duration<double, std::milli>(at).count();
}

}  // namespace vornith::loadtest
