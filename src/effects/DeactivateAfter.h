#pragma once

#include "engine/core/Component.h"

namespace vornith {

// Switches its own object off a set time after it was armed; a cached effect hides itself this way and waits to be
// handed out again. Arming does not switch the object on.
class DeactivateAfter final : public engine::Component {
public:
    // Arms: from now, fTime seconds of game time.
    void Init(float fTime);
    bool IsArmed() const { return m_fDeactivateTime > -1.0f; }

    void Update() override;

private:
    float m_fStartTime = -1.0f;
    float m_fDeactivateTime = -1.0f;
};

}  // namespace vornith
