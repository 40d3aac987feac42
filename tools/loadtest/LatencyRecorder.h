#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace vornith::loadtest {

// PANG latencies of one measuring window.
class LatencyRecorder {
public:
    using Duration = std::chrono::steady_clock::duration;

    void Add(Duration latency) { m_kSamples.push_back(latency); }
    void Clear() { m_kSamples.clear(); }
    void Merge(const LatencyRecorder& kOther) {
        m_kSamples.insert(m_kSamples.end(), kOther.m_kSamples.begin(), kOther.m_kSamples.end());
    }
    size_t Count() const { return m_kSamples.size(); }
    // The latency that q (0 to 1) of the samples do not exceed, in milliseconds; 0 without samples.
    double QuantileMs(double q) const;
    double MaxMs() const { return QuantileMs(1.0); }

private:
    std::vector<Duration> m_kSamples;
};

}  // namespace vornith::loadtest
