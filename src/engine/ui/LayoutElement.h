#pragma once

#include "engine/core/Component.h"

namespace vornith::engine::ui {

// Per-child settings for the layout group above it.
class LayoutElement final : public Component {
public:
    // Left where it is and not counted by the group.
    bool ignoreLayout = false;
    // Canvas units; negative means "the child's own preferred size".
    float preferredWidth = -1;
    float preferredHeight = -1;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vornith::engine::ui
