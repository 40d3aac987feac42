#pragma once

// Engine-internal: the collision world's side of one collider. Only physics sources include this.

#include <btBulletCollisionCommon.h>

#include <variant>

#include "engine/core/TransformWatch.h"
#include "engine/physics/internal/ColliderShape.h"

namespace vornith::engine {

struct ColliderBody {
    btCollisionObject object;
    // In place, so a change of size rebuilds the shape without touching the heap.
    std::variant<std::monostate, btSphereShape, btBoxShape, btCapsuleShapeX, btCapsuleShape, btCapsuleShapeZ> storage;

    // The pose and shape last handed to the collision world; rays are answered from these.
    ColliderShape shape;
    Vector3 position{};
    Quaternion rotation{};
    bool posed = false;
    // What the pose was worked out from, besides the collider's own shape fields: a pose whose transform chain,
    // centre and scaled shape all stay is left as it is.
    TransformWatch m_kWatch;
    Vector3 m_kCenter{};
    Vector3 m_kAbsScale{};
    // Pose, filter or trigger role changed since the last trigger search: its pairs are tested again.
    bool moved = true;
    bool wasTrigger = false;

    size_t index = 0;  // in PhysicsWorld's collider list
    bool warnedLayer = false;
};

}  // namespace vornith::engine
