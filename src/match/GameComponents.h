#pragma once

#include "engine/scene/ComponentTypes.h"

namespace vornith {

// The game's component types that scene and prefab files name: "Hero", "Waypoint", "Obstacle" (no fields) and
// "FlagBase" ("Team": "Blue" or "Red"), "Bonus" and "Flag" (no fields). Before any file that uses them loads.
void RegisterGameComponents(engine::ComponentTypes& kTypes);

}  // namespace vornith
