#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace vornith {

class ScreenManager;

// Receivers that interface and backdrop animations call by name at their authored moments.
class GenericEvents : public engine::Component {
public:
    static constexpr std::string_view FLASH = "flash";
    static constexpr std::string_view RING_OF_FROST_PARTICLES[] = {
        "particlesFinal/AuraFrost", "particlesFinal/FrostCloud", "EnemyFire/EnemyAura", "EnemyFire/EnemyAura (1)"};

    // pScreens finds the level-up screen; without it UpdateLevel has nobody to tell.
    explicit GenericEvents(ScreenManager* pScreens = nullptr);

    void UpdateLevel();
    void StopParticlesRingOfFrost();
    void PlayUnlockedSound();
    void DisableObject();
    void DisableParentObject();
    void DisableObjectAndPlayFlash();

private:
    ScreenManager* m_pScreens;
};

}  // namespace vornith
