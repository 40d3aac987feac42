/*
 * Works out the refill from the elapsed time whenever a token is asked for, so no timer is needed.
 */
#include "server/TokenBucket.h"

#include <algorithm>

namespace vornith::server {

TokenBucket::TokenBucket(double fRatePerSecond, double fBurst, Clock::time_point tNow)
    : m_fRatePerSecond(fRatePerSecond), m_fBurst(fBurst), m_fTokens(fBurst), m_tLast(tNow) {}

bool TokenBucket::Take(Clock::time_point tNow) {
    // A time that is not later adds nothing and leaves m_tLast alone, so no interval is credited
    // twice.
    if (tNow > m_tLast) {
        const double elapsed = std::chrono::duration<double>(tNow - m_tLast).count();
        m_fTokens = std::min(m_fBurst, m_fTokens + elapsed * m_fRatePerSecond);
        m_tLast = tNow;
    }
    if (m_fTokens < 1.0) return false;
    m_fTokens -= 1.0;
    return true;
}

}  // namespace vornith::server
