#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"

namespace vornith {

// Press feedback by an animator state: every click of the button plays the click sound and restarts the state
// "Released" on the first layer. Takes the button and the animator of its own object unless given others.
class UIButtonAnimator : public engine::Component {
public:
    static constexpr const char* ANIM_ID = "Released";

    engine::Handle<engine::ui::Button> m_pButton;
    engine::Handle<engine::Animator> m_pAnim;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    int m_iClickListener = 0;
};

}  // namespace vornith
