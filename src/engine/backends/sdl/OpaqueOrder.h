#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vornith::engine::sdl {

// Draw keys stay below this.
constexpr size_t DRAW_KEYS = 1024;

// An opaque mesh of one camera's pass: how far along the view it is, whether it lies flat on the ground, its
// place among the pass's meshes, and the key of the instanced draw it can share (program, shape and detail).
struct OpaqueDraw {
    float fDepth;
    bool bFlat;
    unsigned iOrder;
    const void* pItem;
    uint16_t iKey = 0;
};

// Nearest first, so that what stands behind fails the depth test before its pixels are shaded; flat ground
// pieces last and in their own order, as most of what stands on them hides them and coplanar ones keep deciding
// by order which shows.
// Ties go by place, without the scratch buffer a stable sort would take every frame.
inline void SortFrontToBack(std::vector<OpaqueDraw>& kDraws) {
    std::sort(kDraws.begin(), kDraws.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
        if (a.bFlat != b.bFlat) return b.bFlat;
        if (!a.bFlat && a.fDepth != b.fDepth) return a.fDepth < b.fDepth;
        return a.iOrder < b.iOrder;
    });
}

// Front to back as above, then the standing meshes of one key gathered into one stretch, so that each key is one
// instanced draw: keys go by their nearest mesh and each stretch stays nearest first. Flat pieces keep their own
// order, as coplanar ones decide by it which shows; only neighbours of one key among them share a draw.
inline void GroupFrontToBack(std::vector<OpaqueDraw>& kDraws) {
    SortFrontToBack(kDraws);
    constexpr int16_t UNSEEN = -1;
    std::array<int16_t, DRAW_KEYS> rank;
    rank.fill(UNSEEN);
    int16_t next = 0;
    size_t standing = 0;
    for (OpaqueDraw& draw : kDraws) {
        if (draw.bFlat) break;
        if (rank[draw.iKey] == UNSEEN) rank[draw.iKey] = next++;
        draw.iOrder = static_cast<unsigned>(standing++);
    }
    std::sort(kDraws.begin(), kDraws.begin() + static_cast<std::ptrdiff_t>(standing),
              [&](const OpaqueDraw& a, const OpaqueDraw& b) {
                  if (a.iKey != b.iKey) return rank[a.iKey] < rank[b.iKey];
                  return a.iOrder < b.iOrder;
              });
}

}  // namespace vornith::engine::sdl
