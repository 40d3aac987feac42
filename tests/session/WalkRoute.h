#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace vornith {
class Hero;
}

namespace vornith::sessiontest {

// The way a player walks from kFrom to kTo round the arena's obstacles: straight when nothing stands in the way, else
// by the shortest chain of the map's bot waypoints whose legs are clear for a hero. Ends at kTo; holds only kTo when
// no chain is found, so the walk at least heads there.
std::vector<engine::Vector3> RouteAround(engine::World& kWorld, engine::Vector3 kFrom, engine::Vector3 kTo);

// Walks a hero along a route, leg after leg, through the hero's own walk orders.
class RouteWalker {
public:
    // Plans the way to kTo from where kHero stands and sets it on the first leg.
    void Head(Hero& kHero, engine::Vector3 kTo);
    // Orders the next leg once the hero has reached the current one; true when it stands at the route's end.
    bool Step(Hero& kHero);
    // Where the route ends; the hero's own place before any route.
    engine::Vector3 Goal() const { return m_kRoute.empty() ? engine::Vector3{} : m_kRoute.back(); }
    bool Planned() const { return !m_kRoute.empty(); }

private:
    std::vector<engine::Vector3> m_kRoute;
    size_t m_iLeg = 0;
};

}  // namespace vornith::sessiontest
