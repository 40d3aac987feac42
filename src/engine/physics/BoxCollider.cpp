/*
 * Turns a box's edge lengths into scaled half extents: an edge of 2 at scale 3 gives 3, and a
 * negative size counts as positive.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/internal/ColliderShape.h"

namespace vornith::engine {

ColliderShape BoxCollider::ScaledShape(Vector3 absScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = {std::fabs(size.x) * absScale.x * 0.5f, std::fabs(size.y) * absScale.y * 0.5f,
                         std::fabs(size.z) * absScale.z * 0.5f};
    return shape;
}

}  // namespace vornith::engine
