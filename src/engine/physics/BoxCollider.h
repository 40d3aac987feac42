#pragma once

#include "engine/physics/Collider.h"

namespace vornith::engine {

// A box of the given edge lengths, aligned with its object's axes and scaled with it.
class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    ColliderShape ScaledShape(Vector3 absScale) const override;
};

}  // namespace vornith::engine
