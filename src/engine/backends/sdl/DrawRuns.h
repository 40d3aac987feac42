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

// Items [iFirst, iFirst + iCount) cut into runs of equal key, in order, so that each run is one draw with the
// program for its key and nothing drawn changes places. A software rasteriser runs every branch of a shader for
// every pixel, so one program per key spares each pixel the branches it does not take.
template <class KeyOf>
void SplitRuns(size_t iFirst, size_t iCount, KeyOf&& fnKeyOf, std::vector<DrawRun>& kOut) {
    kOut.clear();
    for (size_t i = iFirst; i < iFirst + iCount; ++i) {
        const uint16_t key = fnKeyOf(i);
        if (kOut.empty() || kOut.back().iKey != key)
            kOut.push_back({i, 1, key});
        else
            ++kOut.back().iCount;
    }
}

}  // namespace vornith::engine::sdl
