/*
 * Reduces a capsule to a radius and half the length of its straight part, both scaled.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/ColliderShape.h"

namespace vornith::engine {

ColliderShape CapsuleCollider::ScaledShape(Vector3 absScale) const {
    const int axis = static_cast<int>(direction);
    const float scales[3] = {absScale.x, absScale.y, absScale.z};
    const float along = scales[axis];
    // The modulo picks the other two axes: for Y (1), Z and X.
    const float across = std::max(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::fabs(radius) * across;
    // Height 2 with radius 0.5, unscaled, leaves 0.5.
    shape.halfSegment = std::max(0.0f, std::fabs(height) * along * 0.5f - shape.radius);
    return shape;
}

}  // namespace vornith::engine
