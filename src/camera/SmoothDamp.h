#pragma once

#include "engine/core/Math.h"

namespace vornith {

// Critically damped approach of fTarget over about fSmoothTime seconds, never faster than fMaxSpeed; fVelocity
// carries the motion from one call to the next. It never overshoots the target.
float SmoothDamp(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fMaxSpeed, float fDeltaTime);
engine::Vector3 SmoothDamp(engine::Vector3 kCurrent, engine::Vector3 kTarget, engine::Vector3& kVelocity,
                           float fSmoothTime, float fDeltaTime);

}  // namespace vornith
