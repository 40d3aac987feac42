#pragma once

#include "engine/core/Math.h"

namespace vornith::engine {

// A collider's shape in world units, centred on the collider's origin in its own rotated frame.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    float radius = 0;         // sphere, capsule
    float halfSegment = 0;    // capsule: half the distance between the centres of its caps
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
    Vector3 halfExtents{};    // box

    bool operator==(const ColliderShape&) const = default;

    // Inside or on the surface; p in the shape's frame.
    bool Contains(Vector3 p) const;
    // First entry of a ray starting outside the shape, within maxDistance; origin and the unit direction in
    // the shape's frame. A ray that starts inside or on the surface reports nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
    // Signed distance in the ground plane from (p.x, p.z) to the shape seen from above, as it stands in its frame:
    // negative inside. normal is the level way out, toward p (the nearest side's when p is inside).
    float FlatDistance(Vector3 p, Vector3& normal) const;
};

}  // namespace vornith::engine
