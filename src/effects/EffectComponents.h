#pragma once

#include "engine/scene/ComponentTypes.h"

namespace vornith {

// The component types that effect prefabs name, for any prefab or scene file:
//   ParticleSystem {maxParticles, duration, loop, playOnAwake, startDelay, startLifetime, startLifetimeMax,
//                   startSpeed, startSpeedMax, startSize, startSizeMax, startColor, startColor2, rateOverTime,
//                   bursts [{time, count}], shape "Sphere"|"Hemisphere"|"Cone"|"Circle", shapeRadius, shapeAngle,
//                   lifeStartTint, lifeEndTint, endSizeFactor, gravityModifier, drag, blend "Alpha"|"Additive",
//                   sprite, simulationSpace "World"|"Local"}  (a "...Max" left out makes the value constant)
//   SpriteRenderer {sprite, color, size [w, h, ignored], billboard, additive}
//   FloatingText   {Rise, Duration, FadeStart, Pop, Prefix, Suffix}  (beside a Text3D)
// A type another area registered already under one of these names is left as it is, so registering twice is
// harmless.
void RegisterEffectComponents(engine::ComponentTypes& kTypes);

}  // namespace vornith
