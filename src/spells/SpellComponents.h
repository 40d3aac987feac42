#pragma once

#include "engine/scene/ComponentTypes.h"

namespace vornith {

// The component types that the spell prefabs name:
//   "SpellProjectile" {"ProjectileType": "FollowTarget" | "FollowTargetAccelerate" | "SkillshotDirectional" |
//                      "StraightPath"}, "SpellAOE", "Incinerate", "Thunderbolt" (no fields), and
//   "SpellParticles"  a particle look: {color, accent (each particle lies between the two), rate (per second),
//                      burst (particles at once, 0 for none), lifetime, speed, size, endSize (factor over life),
//                      shape "Sphere" | "Hemisphere" | "Cone" | "Circle", radius, angle, additive, loop,
//                      duration, local (moves with its object rather than trailing behind)}.
// Before any file that uses them loads.
void RegisterSpellComponents(engine::ComponentTypes& kTypes);

}  // namespace vornith
