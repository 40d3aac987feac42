#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/FlatContact.h"
#include "engine/physics/Physics.h"

namespace vornith {

// A walking hero against the arena's obstacles, in the ground plane: its footprint is a circle that a step may not
// push into an obstacle; the part of the step into it is dropped, the part along it kept, so the hero slides along
// walls and round pillars and never ends inside one. Keeps its contact buffer between frames.
class WallSlide {
public:
    // As wide as the hero's body capsule, as tall as the hero.
    static constexpr float RADIUS = 0.45f;
    static constexpr float HEIGHT = 2.0f;

    // Room for the walls of any corner from the start: a hero that first meets a busier one mid-match would grow the
    // buffer in that frame.
    WallSlide() { m_kContacts.reserve(CONTACT_ROOM); }

    // How far apart two points stand on the ground, whatever their heights.
    static float FlatDistance(engine::Vector3 kA, engine::Vector3 kB) {
        return engine::Vector2::Distance({kA.x, kA.z}, {kB.x, kB.z});
    }

    // Where a hero standing at kFrom ends when it walks toward kTo: kTo when nothing is in the way, else as far as the
    // slide takes it. The height stays kTo's. A hero that starts inside an obstacle is let out by its nearest side.
    engine::Vector3 Walk(const engine::Physics& kPhysics, engine::Vector3 kFrom, engine::Vector3 kTo);

    // Whether a hero could walk from kFrom straight to kTo without touching an obstacle; a sight ray can pass over a
    // low wall or graze a pillar's edge that the hero's body would meet.
    bool WayClear(const engine::Physics& kPhysics, engine::Vector3 kFrom, engine::Vector3 kTo);

private:
    static constexpr size_t CONTACT_ROOM = 16;

    // Pushes kAt out of every obstacle it reaches into; false when it is still inside one after the last push.
    bool PushOut(const engine::Physics& kPhysics, int iMask, engine::Vector3& kAt);

    std::vector<engine::FlatContact> m_kContacts;
};

}  // namespace vornith
