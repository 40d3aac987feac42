#pragma once

#include "engine/core/Component.h"

namespace vornith {

// A wall, pillar or rock of a map: heroes walk around it and sight rays stop at it.
class Obstacle final : public engine::Component {};

}  // namespace vornith
