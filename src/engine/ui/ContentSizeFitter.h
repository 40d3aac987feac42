#pragma once

#include "engine/core/Component.h"

namespace vornith::engine::ui {

// Sizes its own rectangle to its preferred size along the chosen axes: a layout group's children
// plus padding, or a text's measured size (a scroll view's content that grows with its rows).
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vornith::engine::ui
