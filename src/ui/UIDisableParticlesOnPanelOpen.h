#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"

namespace vornith {

class ScreenManager;

// On a particle effect of a menu: the effect stops while a panel covers the menu and plays again when it closes.
class UIDisableParticlesOnPanelOpen : public engine::Component {
public:
    explicit UIDisableParticlesOnPanelOpen(ScreenManager& kScreens) : m_kScreens(kScreens) {}

    // The particle system on this component's own object.
    engine::Handle<engine::ParticleSystem> particles;

    // Registers with the screen manager, once: an effect stays registered for the life of its object.
    void Awake() override;

private:
    ScreenManager& m_kScreens;
};

// Every menu effect that pauses under panels, kept by the screen manager.
class PanelParticlePauses {
public:
    void Add(UIDisableParticlesOnPanelOpen& kPause);
    // Removes the live particles of every effect and stops it.
    void OnPanelOpen();
    // Plays again every effect whose object is switched on.
    void OnPanelClose();

private:
    std::vector<engine::Handle<UIDisableParticlesOnPanelOpen>> m_kInstances;
};

}  // namespace vornith
