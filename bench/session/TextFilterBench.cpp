#include <benchmark/benchmark.h>

#include <string>

#include "session/GameUtils.h"

namespace {

// Whole-frame inputs of the shapes that cost the most: one long disallowed run, and a removed piece everywhere.
void BM_RemoveInvalidChars(benchmark::State& state, char cFill) {
    const std::string input = std::string(static_cast<size_t>(state.range(0)), cFill) + " x";
    for (auto _ : state) benchmark::DoNotOptimize(vornith::GameUtils::RemoveInvalidChars(input, false, "Guest"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK_CAPTURE(BM_RemoveInvalidChars, DisallowedRun, '#')
    ->RangeMultiplier(4)
    ->Range(4 << 10, 256 << 10)
    ->Complexity();
BENCHMARK_CAPTURE(BM_RemoveInvalidChars, RemovedPiece, ')')
    ->RangeMultiplier(4)
    ->Range(4 << 10, 256 << 10)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
