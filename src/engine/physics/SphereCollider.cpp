/*
 * Supplies the ball in world size: with radius -0.5 and scale (1, 3, 2) the sign drops and 0.5 * 3
 * gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/ColliderShape.h"

namespace vornith::engine {

ColliderShape SphereCollider::ScaledShape(Vector3 absScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = std::fabs(radius) * std::max({absScale.x, absScale.y, absScale.z});
    return shape;
}

}  // namespace vornith::engine
