#pragma once

#include <ctime>

namespace vornith::measure {

// CPU time used so far, in seconds, by the calling thread (CLOCK_THREAD_CPUTIME_ID) or by the whole process
// (CLOCK_PROCESS_CPUTIME_ID).
inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace vornith::measure
