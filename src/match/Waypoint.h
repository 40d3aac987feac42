#pragma once

#include "engine/core/Component.h"

namespace vornith {

// A point of a map that bots walk between; the bots find it through its collider on the bots' layer.
class Waypoint : public engine::Component {};

}  // namespace vornith
