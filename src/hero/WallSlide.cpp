#include "hero/WallSlide.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/LayerMask.h"

namespace vornith {

namespace {

// A step no longer than the footprint's radius cannot carry its centre past the middle of a wall, however thin.
constexpr float MAX_SUBSTEP = WallSlide::RADIUS;
constexpr int MAX_SUBSTEPS = 8;
// Corners meet a footprint from two sides; a few pushes settle it.
constexpr int MAX_PUSHES = 4;
// Left between the footprint and the wall, so that the next step starts clear of it.
constexpr float SKIN = 0.001f;
// Footprints tested along a straight way: one per body radius, so no wall thicker than that slips between two; the
// longest way across an arena needs fewer.
constexpr int MAX_WAY_SAMPLES = 160;

// None while no scene has named the layer: then nothing is in the way.
int ObstacleMask() { return engine::LayerMask::LayerBit(engine::LayerMask::NameToLayer("Obstacle")); }

}  // namespace

engine::Vector3 WallSlide::Walk(const engine::Physics& kPhysics, engine::Vector3 kFrom, engine::Vector3 kTo) {
    const int iMask = ObstacleMask();
    if (iMask == 0) return kTo;
    const engine::Vector3 way{kTo.x - kFrom.x, 0.0f, kTo.z - kFrom.z};
    const int iSteps = std::clamp(static_cast<int>(std::ceil(way.Magnitude() / MAX_SUBSTEP)), 1, MAX_SUBSTEPS);
    const engine::Vector3 step = way / static_cast<float>(iSteps);
    engine::Vector3 at{kFrom.x, kTo.y, kFrom.z};
    for (int i = 0; i < iSteps; ++i) {
        engine::Vector3 next = at + step;
        if (!PushOut(kPhysics, iMask, next)) break;
        at = next;
    }
    return at;
}

bool WallSlide::WayClear(const engine::Physics& kPhysics, engine::Vector3 kFrom, engine::Vector3 kTo) {
    const int iMask = ObstacleMask();
    if (iMask == 0) return true;
    const float fLength = FlatDistance(kFrom, kTo);
    const int iSamples = std::clamp(static_cast<int>(std::ceil(fLength / RADIUS)), 1, MAX_WAY_SAMPLES);
    for (int i = 0; i <= iSamples; ++i) {
        const engine::Vector3 at = engine::Vector3::Lerp(kFrom, kTo, static_cast<float>(i) / iSamples);
        if (kPhysics.OverlapCylinder({at.x, kFrom.y, at.z}, RADIUS, HEIGHT, iMask, m_kContacts) > 0) return false;
    }
    return true;
}

bool WallSlide::PushOut(const engine::Physics& kPhysics, int iMask, engine::Vector3& kAt) {
    for (int i = 0; i < MAX_PUSHES; ++i) {
        if (kPhysics.OverlapCylinder(kAt, RADIUS, HEIGHT, iMask, m_kContacts) == 0) return true;
        const auto deepest = std::max_element(
            m_kContacts.begin(), m_kContacts.end(),
            [](const engine::FlatContact& kA, const engine::FlatContact& kB) { return kA.depth < kB.depth; });
        kAt = kAt + deepest->normal * (deepest->depth + SKIN);
    }
    return kPhysics.OverlapCylinder(kAt, RADIUS, HEIGHT, iMask, m_kContacts) == 0;
}

}  // namespace vornith
