#pragma once

#include "engine/physics/Collider.h"

namespace vornith::engine {

// A cylinder with round caps along one local axis. height is end to end, caps included; a height under
// twice the radius leaves a ball. The axis's scale scales the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    ColliderShape ScaledShape(Vector3 absScale) const override;
};

}  // namespace vornith::engine
