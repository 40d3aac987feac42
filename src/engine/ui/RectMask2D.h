#pragma once

#include "engine/core/Component.h"

namespace vornith::engine::ui {

// Clips the children of its object to its rectangle, for drawing and for the pointer alike
// (a scroll view's viewport).
class RectMask2D final : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vornith::engine::ui
