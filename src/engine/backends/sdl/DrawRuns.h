#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornith::engine::sdl {

// A stretch of consecutive items that share one program.
struct DrawRun {
    size_t iFirst;
    size_t iCount;
    uint16_t iKey;
};

// Item iItem, the one after the last run's end, joins that run when it has the same key and bJoin allows; otherwise
// it starts a run of its own.
inline void AppendToRuns(std::vector<DrawRun>& kRuns, size_t iItem, uint16_t iKey, bool bJoin = true) {
    if (bJoin && !kRuns.empty() && kRuns.back().iKey == iKey)
        ++kRuns.back().iCount;
    else
        kRuns.push_back({iItem, 1, iKey});
}

// Items [iFirst, iFirst + iCount) cut into runs of equal key, in order, so that each run is one draw with the
// program for its key and nothing drawn changes places. A software rasteriser runs every branch of a shader for
// every pixel, so one program per key spares each pixel the branches it does not take.
template <class KeyOf>
void SplitRuns(size_t iFirst, size_t iCount, KeyOf&& fnKeyOf, std::vector<DrawRun>& kOut) {
    kOut.clear();
    for (size_t i = iFirst; i < iFirst + iCount; ++i) AppendToRuns(kOut, i, fnKeyOf(i));
}

}  // namespace vornith::engine::sdl
