/*
 * Answers point, ray and footprint questions about a sphere, box or capsule with plain arithmetic,
 * in the shape's own frame. Callers bring points and directions into that frame and turn the
 * normals back. Raycast refuses a start inside the shape before it picks the routine for the kind,
 * and those routines rely on that. Axes are handled by index, so capsules along x, y and z share
 * one path.
 */
#include "engine/physics/internal/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornith::engine {

namespace {

float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vector3 AxisVector(int axis, float length) {
    return axis == 0 ? Vector3{length, 0, 0} : (axis == 1 ? Vector3{0, length, 0} : Vector3{0, 0, length});
}

// Entry of a ray into a ball around c; the origin is known to be outside it.
bool RaySphere(Vector3 origin, Vector3 direction, Vector3 c, float radius, float& t) {
    // Solves t*t + 2bt + cc = 0, which needs a unit direction. From 3 units away, aimed at the
    // centre of a ball of radius 1: b = -3, cc = 8, disc = 1, so t = 3 - 1 = 2.
    const Vector3 m = origin - c;
    const float b = Vector3::Dot(m, direction);
    const float cc = m.SqrMagnitude() - radius * radius;
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RayBox(Vector3 halfExtents, Vector3 origin, Vector3 direction, float& t, Vector3& normal) {
    // The ray is inside the box between its latest entry and its earliest exit over the three
    // pairs of faces, and misses when these cross over. The axis of the latest entry gives the
    // face hit.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Component(origin, axis), d = Component(direction, axis), h = Component(halfExtents, axis);
        // A ray parallel to this pair of faces either misses or gets no limit from the axis;
        // dividing by d would blow up.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = axis;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // With the origin outside, a negative entry means the box lies behind it.
    if (tEnter < 0) return false;
    t = tEnter;
    normal = AxisVector(enterAxis, Component(direction, enterAxis) > 0 ? -1.0f : 1.0f);
    return true;
}

bool RayCapsule(float radius, float halfSegment, int axis, Vector3 origin, Vector3 direction, float& t, Vector3& normal) {
    // The capsule is the union of a finite cylinder and two balls; the first entry into the union is the
    // earliest entry into its side wall or either ball.
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestCentre{};
    const Vector3 axisUnit = AxisVector(axis, 1.0f);
    // Dropping the part along the axis turns the side wall into a circle test in the plane across
    // it. When the ray runs along the axis, a is near 0 and only the caps can be hit.
    const Vector3 op = origin - axisUnit * Component(origin, axis);
    const Vector3 dp = direction - axisUnit * Component(direction, axis);
    const float a = dp.SqrMagnitude();
    if (a > 1e-12f) {
        const float b = Vector3::Dot(op, dp);
        const float c = op.SqrMagnitude() - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float tc = (-b - std::sqrt(disc)) / a;
            const float along = Component(origin, axis) + tc * Component(direction, axis);
            // An entry past the segment's ends lies on the endless cylinder, not on the capsule;
            // the cap balls below cover that part.
            if (tc >= 0 && std::fabs(along) <= halfSegment) {
                best = tc;
                bestCentre = axisUnit * along;
            }
        }
    }
    for (const float end : {-halfSegment, halfSegment}) {
        const Vector3 centre = axisUnit * end;
        float ts = 0;
        if (RaySphere(origin, direction, centre, radius, ts) && ts < best) {
            best = ts;
            bestCentre = centre;
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    normal = ((origin + direction * t) - bestCentre).Normalized();
    return true;
}

}  // namespace

bool ColliderShape::Contains(Vector3 p) const {
    switch (kind) {
        case Kind::Sphere: return p.SqrMagnitude() <= radius * radius;
        case Kind::Box:
            return std::fabs(p.x) <= halfExtents.x && std::fabs(p.y) <= halfExtents.y && std::fabs(p.z) <= halfExtents.z;
        case Kind::Capsule: {
            const float along = Mathf::Clamp(Component(p, axis), -halfSegment, halfSegment);
            return (p - AxisVector(axis, along)).SqrMagnitude() <= radius * radius;
        }
    }
    return false;
}

bool ColliderShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const {
    // For a start inside, RaySphere would clamp its entry to 0 and report a hit at the origin, so
    // this test must come first.
    if (Contains(origin)) return false;
    float t = 0;
    Vector3 n{};
    bool hit = false;
    switch (kind) {
        case Kind::Sphere:
            hit = RaySphere(origin, direction, Vector3::zero(), radius, t);
            if (hit) n = (origin + direction * t).Normalized();
            break;
        case Kind::Box: hit = RayBox(halfExtents, origin, direction, t, n); break;
        case Kind::Capsule: hit = RayCapsule(radius, halfSegment, axis, origin, direction, t, n); break;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

float ColliderShape::FlatDistance(Vector3 p, Vector3& normal) const {
    // Seen from above every shape is a rectangle (a point or a segment for round shapes) grown by a radius.
    float coreX = 0, coreZ = 0, rounding = radius;
    if (kind == Kind::Box) {
        coreX = halfExtents.x;
        coreZ = halfExtents.z;
        rounding = 0;
    } else if (kind == Kind::Capsule && axis == 0) {
        coreX = halfSegment;
    } else if (kind == Kind::Capsule && axis == 2) {
        coreZ = halfSegment;
    }
    // Symmetry lets one quadrant serve all four. For a box of half extents 2 by 1, p = (3, -0.5)
    // gives outX = 1 and outZ = -0.5: distance 1, normal +x.
    const float signX = p.x < 0 ? -1.0f : 1.0f, signZ = p.z < 0 ? -1.0f : 1.0f;
    const float outX = std::fabs(p.x) - coreX, outZ = std::fabs(p.z) - coreZ;
    if (outX > 0 || outZ > 0) {
        const Vector3 away{signX * std::max(outX, 0.0f), 0, signZ * std::max(outZ, 0.0f)};
        const float distance = away.Magnitude();
        normal = away / distance;
        return distance - rounding;
    }
    // Inside the core the nearest side wins: in a 2 by 1 box, p = (1.5, 0.2) gives -0.5 against
    // -0.8, so the way out is +x at distance -0.5.
    if (outX > outZ) {
        normal = {signX, 0, 0};
        return outX - rounding;
    }
    normal = {0, 0, signZ};
    return outZ - rounding;
}

}  // namespace vornith::engine
