#include "net/NetClock.h"

#include <chrono>

namespace vornith {

namespace {
// Taken during static initialisation, which is as close to application start as the library can see.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

float SystemNetClock::RealtimeSinceStartup() const {
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - kProcessStart;
    return elapsed.count();
}

int64_t SystemNetClock::NowTicks() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace vornith
