#pragma once

#include "engine/core/Component.h"

namespace vornith::engine::ui {

// Fades and gates a whole subtree: alpha multiplies every graphic below; interactable false makes the
// selectables below refuse presses (they still block the pointer); blocksRaycasts false lets the
// pointer pass through the subtree to whatever lies behind it.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vornith::engine::ui
