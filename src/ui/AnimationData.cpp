/*
 * Steps a cursor owned by the caller, so one AnimationData can drive several animations.
 */
#include "ui/AnimationData.h"

#include "engine/core/Math.h"

namespace vornith {

float AnimationData::Animate(const AnimationData& kData, float& fCursor, float fDeltaTime) {
    fCursor = engine::Mathf::Clamp01(fCursor + kData.Speed * fDeltaTime);
    return kData.Curve.Evaluate(fCursor);
}

}  // namespace vornith
