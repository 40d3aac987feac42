/*
 * Advances the game's clock once per frame, from either the steady clock or a fixed manual step.
 * BeginFrame derives the scaled and unscaled totals from one delta. Switching clocks hands the
 * elapsed real time over, so realtimeSinceStartup continues without a jump.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace vornith::engine {

Time::Time() : m_kStart(Clock::now()), m_kLastFrame(m_kStart) {}

float Time::realtimeSinceStartup() const {
    if (m_bManual) return static_cast<float>(m_dManualRealtime);
    return std::chrono::duration<float>(Clock::now() - m_kStart).count();
}

void Time::UseManualClock(float fDeltaTime) {
    if (!m_bManual) m_dManualRealtime = realtimeSinceStartup();
    m_bManual = true;
    m_fManualDelta = fDeltaTime;
}

void Time::UseRealClock() {
    if (!m_bManual) return;
    m_bManual = false;
    // Backdates the start: after 5 manual seconds it lies 5 seconds ago.
    m_kStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_dManualRealtime));
    m_kLastFrame = Clock::now();
}

void Time::BeginFrame() {
    float dt;
    if (m_bManual) {
        dt = m_fManualDelta;
        m_dManualRealtime += dt;
    } else {
        const auto now = Clock::now();
        // A 2-second stall yields a third of a second by default.
        dt = std::min(std::chrono::duration<float>(now - m_kLastFrame).count(), maximumDeltaTime);
        m_kLastFrame = now;
    }
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

}  // namespace vornith::engine
