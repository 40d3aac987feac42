#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Animator.h"

namespace vornith {

// Keeps a menu model alive: every MinTime to MaxTime seconds it cross-fades its animator to one of AnimNames drawn at
// random. Needs the world's Random service.
class RandomIdleAnim : public engine::Component {
public:
    static constexpr float CROSS_FADE = 0.1f;

    float MinTime = 1.0f;
    float MaxTime = 2.0f;
    // States of the object's animator.
    std::vector<std::string> AnimNames;

    void Awake() override;
    void Update() override;

private:
    void DrawTimeout();

    engine::Handle<engine::Animator> m_pAnim;
    float m_fStartTime = 0.0f;
    float m_fTimeout = 0.0f;
};

}  // namespace vornith
