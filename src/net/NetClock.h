#pragma once

#include <cstdint>

namespace vornith {

// The two clocks the connection reads. Tests inject their own to control time.
class NetClock {
public:
    virtual ~NetClock() = default;
    // Seconds since the application started (real time, not scaled).
    virtual float RealtimeSinceStartup() const = 0;
    // Wall-clock time in 100-nanosecond ticks.
    virtual int64_t NowTicks() const = 0;
};

// The process's own clocks; safe to call from any thread.
class SystemNetClock final : public NetClock {
public:
    float RealtimeSinceStartup() const override;
    int64_t NowTicks() const override;
};

}  // namespace vornith
