#pragma once

#include <chrono>

namespace vornith::server {

// Packet-rate limit of one connection: refills at a steady rate up to a burst size; each packet takes one token.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double fRatePerSecond, double fBurst, Clock::time_point tNow);

    // False when the bucket is empty: the sender is flooding.
    bool Take(Clock::time_point tNow);

private:
    double m_fRatePerSecond;
    double m_fBurst;
    double m_fTokens;
    Clock::time_point m_tLast;
};

}  // namespace vornith::server
