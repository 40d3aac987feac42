#pragma once

#include "ui/AnimationData.h"

namespace vornith {

// Press feedback settings shared by a family of enhanced buttons. The defaults give the interface's pressed look: the
// content shrinks to 96 % in a tenth of a second while held and grows back as fast once let go.
struct UIEnhancedButtonConfig {
    // The content's scale factor where a curve reaches 1.
    float ResizeRate = 0.96f;
    AnimationData AnimationDataOnPress{AnimationCurve{}, 10.0f, false};
    // Runs from the pressed size (factor 1) back to the resting one (factor 0).
    AnimationData AnimationDataOnRelease{AnimationCurve{{{0.0f, 1.0f}, {1.0f, 0.0f}}}, 10.0f, false};
};

}  // namespace vornith
