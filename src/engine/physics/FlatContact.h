#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace vornith::engine {

// A collider that an upright cylinder reaches into, seen from above: the level way out and how far along it.
struct FlatContact {
    Collider* collider = nullptr;
    Vector3 normal{};
    float depth = 0;
};

}  // namespace vornith::engine
