#pragma once

#include "net/NetClock.h"

namespace vornith {

namespace engine {
class Time;
}

// The connection's clocks in a running game: real time from the engine (so a manual clock drives the
// PANG watchdog in tests and --fixed-dt runs), wall-clock ticks from the system (read by the reader thread).
class EngineNetClock final : public NetClock {
public:
    explicit EngineNetClock(const engine::Time& kTime) : m_kTime(kTime) {}
    // Main thread only, as the engine's time is.
    float RealtimeSinceStartup() const override;
    int64_t NowTicks() const override { return m_kSystem.NowTicks(); }

private:
    const engine::Time& m_kTime;
    SystemNetClock m_kSystem;
};

}  // namespace vornith
