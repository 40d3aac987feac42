#pragma once

#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"

namespace vornith::engine {

// What a ray met. The collider stays valid until the frame's deferred destroys; hold a Handle to keep it longer.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace vornith::engine
