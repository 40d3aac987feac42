#pragma once

#include <vector>

#include "engine/ui/Animation.h"

namespace vornith {

// A curve from 0..1 to a factor, keys joined by straight lines; by default the straight line from (0, 0) to (1, 1).
struct AnimationCurve {
    std::vector<engine::ui::Keyframe> Keys{{0.0f, 0.0f}, {1.0f, 1.0f}};

    float Evaluate(float fCursor) const { return engine::ui::EvaluateKeys(Keys, fCursor); }
};

// How one half of an enhanced button's press feedback runs: along Curve, Speed cursor units per second.
struct AnimationData {
    AnimationCurve Curve;
    float Speed = 1.0f;
    // A new press (or release) starts it over instead of continuing from where the other half left off.
    bool IsInterruptable = false;

    // Advances fCursor by Speed x fDeltaTime, kept within 0..1, and returns the curve's factor there.
    static float Animate(const AnimationData& kData, float& fCursor, float fDeltaTime);
};

}  // namespace vornith
