#pragma once

#include "engine/physics/Collider.h"

namespace vornith::engine {

// A ball; the largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    ColliderShape ScaledShape(Vector3 absScale) const override;
};

}  // namespace vornith::engine
