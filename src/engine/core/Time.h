#pragma once

#include <chrono>

namespace vornith::engine {

// Frame time. Runs on the steady clock, or on a manual clock that advances a fixed step per frame
// (tests and --fixed-dt).
class Time {
public:
    Time();

    float deltaTime = 0;          // scaled by timeScale
    float unscaledDeltaTime = 0;
    float time = 0;               // scaled time since start
    float unscaledTime = 0;
    float timeScale = 1;
    // Real-clock frames longer than this are cut short, so a stall does not teleport the game.
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;

    float realtimeSinceStartup() const;

    // Every following frame advances exactly fDeltaTime of real and unscaled time.
    void UseManualClock(float fDeltaTime);
    void UseRealClock();
    bool IsManual() const { return m_bManual; }
    void SetManualDeltaTime(float fDeltaTime) { m_fManualDelta = fDeltaTime; }
    float ManualDeltaTime() const { return m_fManualDelta; }

    // Called once at the start of each frame by World.
    void BeginFrame();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_kStart;
    Clock::time_point m_kLastFrame;
    bool m_bManual = false;
    float m_fManualDelta = 1.0f / 60.0f;
    double m_dManualRealtime = 0;
};

}  // namespace vornith::engine
