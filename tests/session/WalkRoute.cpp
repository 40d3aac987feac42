#include "WalkRoute.h"

#include <limits>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "hero/Hero.h"
#include "hero/WallSlide.h"

namespace vornith::sessiontest {

namespace {

// Waypoints lie on a grid of 2.5; this joins each to its diagonal neighbours too.
constexpr float LEG_REACH = 3.6f;
// Farther than any arena reaches, to gather every waypoint.
constexpr float MAP_REACH = 1000.0f;
// A hero this close to a leg's end takes the next leg.
constexpr float LEG_REACHED = 0.3f;

}  // namespace

std::vector<engine::Vector3> RouteAround(engine::World& kWorld, engine::Vector3 kFrom, engine::Vector3 kTo) {
    if (!kWorld.HasService<engine::Physics>()) return {kTo};
    const engine::Physics& physics = kWorld.GetService<engine::Physics>();
    WallSlide walls;
    if (walls.WayClear(physics, kFrom, kTo)) return {kTo};

    // Points: the start, the waypoints, the goal; the shortest chain by Dijkstra over legs that are clear.
    std::vector<engine::Vector3> points{kFrom};
    for (engine::Collider* waypoint :
         physics.OverlapSphere({}, MAP_REACH, engine::LayerMask::GetMask({"Waypoints"}), true))
        points.push_back(waypoint->transform().position());
    points.push_back(kTo);
    const size_t iGoal = points.size() - 1;
    std::vector<float> distance(points.size(), std::numeric_limits<float>::max());
    std::vector<size_t> previous(points.size(), 0);
    std::vector<bool> done(points.size(), false);
    distance[0] = 0.0f;
    for (;;) {
        size_t iAt = points.size();
        for (size_t i = 0; i < points.size(); ++i)
            if (!done[i] && distance[i] < std::numeric_limits<float>::max() &&
                (iAt == points.size() || distance[i] < distance[iAt]))
                iAt = i;
        if (iAt == points.size()) return {kTo};
        if (iAt == iGoal) break;
        done[iAt] = true;
        for (size_t i = 0; i < points.size(); ++i) {
            const float fLeg = WallSlide::FlatDistance(points[iAt], points[i]);
            if (done[i] || fLeg > LEG_REACH || distance[iAt] + fLeg >= distance[i]) continue;
            if (!walls.WayClear(physics, points[iAt], points[i])) continue;
            distance[i] = distance[iAt] + fLeg;
            previous[i] = iAt;
        }
    }
    std::vector<engine::Vector3> route;
    for (size_t i = iGoal; i != 0; i = previous[i]) route.insert(route.begin(), points[i]);
    return route;
}

void RouteWalker::Head(Hero& kHero, engine::Vector3 kTo) {
    m_kRoute = RouteAround(kHero.world(), kHero.transform().position(), kTo);
    m_iLeg = 0;
    const engine::Vector3 leg = m_kRoute.front();
    kHero.Move(leg.x, kHero.transform().position().y, leg.z, 0.0f);
}

bool RouteWalker::Step(Hero& kHero) {
    if (m_kRoute.empty()) return false;
    const engine::Vector3 at = kHero.transform().position();
    if (WallSlide::FlatDistance(at, m_kRoute[m_iLeg]) > LEG_REACHED) {
        // A cast stops the hero where it stands; the walk order for this leg is given again.
        const engine::Vector3 leg = m_kRoute[m_iLeg];
        if (WallSlide::FlatDistance(kHero.m_kDestination, leg) > LEG_REACHED) kHero.Move(leg.x, at.y, leg.z, 0.0f);
        return false;
    }
    if (m_iLeg + 1 == m_kRoute.size()) return true;
    const engine::Vector3 leg = m_kRoute[++m_iLeg];
    kHero.Move(leg.x, at.y, leg.z, 0.0f);
    return false;
}

}  // namespace vornith::sessiontest
