#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClips.h"

namespace {

using vornith::engine::AudioClips;
using vornith::engine::ClipRendering;

const char* const RECIPES = VORNITH_CONTENT_DIR "/sounds.json";
const char* const NO_FILES = VORNITH_CONTENT_DIR "/no-sound-files";

// The time the caller waits in Load: what the first frame waits for.
void BM_LoadWait(benchmark::State& state) {
    const auto eRendering = static_cast<ClipRendering>(state.range(0));
    for (auto _ : state) {
        AudioClips clips;
        benchmark::DoNotOptimize(clips.Load(RECIPES, NO_FILES, eRendering));
        state.PauseTiming();
        {
            // The worker finishes outside the timing, before the next round starts its own.
            AudioClips done = std::move(clips);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadWait)
    ->ArgName("rendering")
    ->Arg(static_cast<int>(ClipRendering::Now))
    ->Arg(static_cast<int>(ClipRendering::Background))
    ->Arg(static_cast<int>(ClipRendering::LengthsOnly))
    ->Unit(benchmark::kMillisecond);

// Until every clip of the table has its samples when they are rendered in the background.
void BM_BackgroundUntilReady(benchmark::State& state) {
    for (auto _ : state) {
        AudioClips clips;
        clips.Load(RECIPES, NO_FILES, ClipRendering::Background);
        while (clips.renderedFraction() < 1.0f) std::this_thread::sleep_for(std::chrono::microseconds(200));
        benchmark::DoNotOptimize(clips.TakeRendered());
    }
}
BENCHMARK(BM_BackgroundUntilReady)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
