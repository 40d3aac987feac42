/*
 * Eases a value towards a target with a spring that does not oscillate, keeping the velocity in
 * the caller's variable between frames. The vector form runs the scalar one on each axis.
 */
#include "camera/SmoothDamp.h"

#include <algorithm>
#include <limits>

namespace vornith {

namespace {

constexpr float MIN_SMOOTH_TIME = 0.0001f;

// The exponential decay of a critically damped spring, to a polynomial good enough for frame steps.
float Decay(float fOmegaDt) {
    return 1.0f / (1.0f + fOmegaDt + 0.48f * fOmegaDt * fOmegaDt + 0.235f * fOmegaDt * fOmegaDt * fOmegaDt);
}

}  // namespace

float SmoothDamp(float fCurrent, float fTarget, float& fVelocity, float fSmoothTime, float fMaxSpeed,
                 float fDeltaTime) {
    const float smoothTime = std::max(MIN_SMOOTH_TIME, fSmoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega * fDeltaTime);
    // Limiting the distance limits the speed: at 3 units per second over 0.1 s, the spring sees at
    // most 0.3 units.
    const float maxChange = fMaxSpeed * smoothTime;
    const float change = engine::Mathf::Clamp(fCurrent - fTarget, -maxChange, maxChange);
    const float target = fCurrent - change;
    const float temp = (fVelocity + omega * change) * fDeltaTime;
    fVelocity = (fVelocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Both sides agree when the step reached or passed the target: going from 0 to 10, a result of
    // 10.2 becomes 10 and the motion stops.
    if ((fTarget - fCurrent > 0.0f) == (result > fTarget)) {
        result = fTarget;
        fVelocity = 0.0f;
    }
    return result;
}

engine::Vector3 SmoothDamp(engine::Vector3 kCurrent, engine::Vector3 kTarget, engine::Vector3& kVelocity,
                           float fSmoothTime, float fDeltaTime) {
    constexpr float UNLIMITED = std::numeric_limits<float>::infinity();
    return {SmoothDamp(kCurrent.x, kTarget.x, kVelocity.x, fSmoothTime, UNLIMITED, fDeltaTime),
            SmoothDamp(kCurrent.y, kTarget.y, kVelocity.y, fSmoothTime, UNLIMITED, fDeltaTime),
            SmoothDamp(kCurrent.z, kTarget.z, kVelocity.z, fSmoothTime, UNLIMITED, fDeltaTime)};
}

}  // namespace vornith
