#pragma once

#include <algorithm>
#include <vector>

namespace vornith::engine::sdl {

// An opaque mesh of one camera's pass: how far along the view it is, whether it lies flat on the ground, and its
// place among the pass's meshes.
struct OpaqueDraw {
    float fDepth;
    bool bFlat;
    unsigned iOrder;
    const void* pItem;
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

}  // namespace vornith::engine::sdl
