#pragma once

#include "engine/scene/ComponentTypes.h"

namespace vornith {

// The component types that the spell prefabs name, with the effects' own (particles, sprites, floating texts):
//   "SpellProjectile" {"ProjectileType": "FollowTarget" | "FollowTargetAccelerate" | "SkillshotDirectional" |
//                      "StraightPath"}, "SpellAOE", "Incinerate", "Thunderbolt" (no fields).
// Before any file that uses them loads.
void RegisterSpellComponents(engine::ComponentTypes& kTypes);

}  // namespace vornith
