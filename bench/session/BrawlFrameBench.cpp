#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "CpuTime.h"
#include "HeadlessBrawl.h"
#include "effects/EffectsManager.h"

namespace vornith::sessiontest {

namespace {

constexpr int PROJECTILES = 60;
// Projectiles fly for well under a second: they are topped up, untimed, after this many frames.
constexpr int FRAMES_PER_BATCH = 6;
// Batches before the timing starts: the effect caches fill as they would in the first seconds of a match.
constexpr int WARM_UP_BATCHES = 200;

// Over every run of the benchmark: a steady frame that allocates fails the process, whatever its time.
uint64_t g_iSteadyAllocations = 0;
int64_t g_iSteadyFrames = 0;

// The timed frames, in a function of their own so that a profiler can be limited to them
// (callgrind's --toggle-collect), leaving out the warm-up and the top-ups between batches.
[[gnu::noinline]] void RunTimedFrames(HeadlessBrawl& kBrawl) {
    for (int i = 0; i < FRAMES_PER_BATCH; ++i) kBrawl.Frame();
}

double Median(std::vector<double>& kValues) {
    if (kValues.empty()) return 0.0;
    const auto middle = kValues.begin() + static_cast<std::ptrdiff_t>(kValues.size() / 2);
    std::nth_element(kValues.begin(), middle, kValues.end());
    return *middle;
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const std::string& strKey) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(strKey + ":")) return std::stod(line.substr(strKey.size() + 1)) / 1024.0;
    return 0.0;
}

// The headless client frame of a ten-hero brawl with the HUD, the bots' brains and the projectiles in flight and
// landing; no packet arrives during the timed frames. The time is the wall clock's; frame_thread_us leaves out the
// other threads of the process.
void BM_HeadlessBrawlFrame(benchmark::State& state) {
    HeadlessBrawl brawl(std::filesystem::temp_directory_path() / ("vornith-brawl-bench-" + std::to_string(::getpid())));
    for (int i = 0; i < WARM_UP_BATCHES; ++i) {
        if (!brawl.TopUpProjectiles(PROJECTILES)) {
            state.SkipWithError("the casts did not arrive");
            return;
        }
        for (int f = 0; f < FRAMES_PER_BATCH; ++f) brawl.Frame();
    }
    const EffectsManager& effects = *EffectsManager::Of(brawl.World());
    uint64_t iAllocations = 0;
    uint64_t iSteadyAllocations = 0;
    int64_t iFillingBatches = 0;
    double fThreadSeconds = 0.0;
    int64_t iFrames = 0;
    int64_t iLive = 0;
    // Each batch's frame thread time per frame, for the median: a mean alone hides whether a slow run is slow
    // throughout or held up by a few batches.
    std::vector<double> kBatchThreadUs;
    kBatchThreadUs.reserve(1 << 16);
    for (auto _ : state) {
        if (!brawl.TopUpProjectiles(PROJECTILES)) {
            state.SkipWithError("the casts did not arrive");
            break;
        }
        iLive += brawl.LiveProjectiles();
        const int iCached = effects.GetTotalCachedEffectsCount();
        const uint64_t iBefore = testsupport::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        const double fThreadStart = measure::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        RunTimedFrames(brawl);
        const double fBatchThreadSeconds = measure::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - fThreadStart;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const uint64_t iMade = testsupport::AllocationCount() - iBefore;
        fThreadSeconds += fBatchThreadSeconds;
        kBatchThreadUs.push_back(fBatchThreadSeconds * 1e6 / FRAMES_PER_BATCH);
        iAllocations += iMade;
        // More impacts at once than ever before: an effect cache made an instance, which is filling, not steady.
        if (effects.GetTotalCachedEffectsCount() > iCached)
            ++iFillingBatches;
        else
            iSteadyAllocations += iMade;
        iLive += brawl.LiveProjectiles();
        iFrames += FRAMES_PER_BATCH;
        state.SetIterationTime(elapsed.count() / FRAMES_PER_BATCH);
    }
    g_iSteadyAllocations += iSteadyAllocations;
    g_iSteadyFrames += iFrames - iFillingBatches * FRAMES_PER_BATCH;
    const double fFrames = static_cast<double>(iFrames ? iFrames : 1);
    // The frame thread's own time, without the connection's threads and the scripted server sharing its core.
    state.counters["frame_thread_us"] = fThreadSeconds * 1e6 / fFrames;
    state.counters["frame_thread_us_median"] = Median(kBatchThreadUs);
    state.counters["allocs_per_frame"] = static_cast<double>(iAllocations) / fFrames;
    state.counters["cache_filling_frames"] = static_cast<double>(iFillingBatches * FRAMES_PER_BATCH);
    // The mean of the counts before and after each batch of frames.
    state.counters["projectiles"] = static_cast<double>(iLive) * FRAMES_PER_BATCH / fFrames / 2.0;
    state.counters["rss_mb"] = StatusMegabytes("VmRSS");
    state.counters["hwm_mb"] = StatusMegabytes("VmHWM");
}
BENCHMARK(BM_HeadlessBrawlFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

}  // namespace vornith::sessiontest

int main(int argc, char** argv) {
    using vornith::sessiontest::g_iSteadyAllocations;
    using vornith::sessiontest::g_iSteadyFrames;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("steady frames: %lld, heap allocations in them: %llu\n", static_cast<long long>(g_iSteadyFrames),
                static_cast<unsigned long long>(g_iSteadyAllocations));
    if (g_iSteadyFrames == 0) {
        std::fprintf(stderr, "no steady frame was measured\n");
        return 1;
    }
    if (g_iSteadyAllocations != 0) {
        std::fprintf(stderr, "steady frames allocate: %llu allocations in %lld frames\n",
                     static_cast<unsigned long long>(g_iSteadyAllocations), static_cast<long long>(g_iSteadyFrames));
        return 1;
    }
    return 0;
}
