/*
 * Stops and restarts menu particle effects through one list of handles. Each component adds itself
 * in Awake, and the open and close calls walk the list. Entries are not erased: the handle of a
 * destroyed effect comes back empty and is skipped.
 */
#include "ui/UIDisableParticlesOnPanelOpen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/ScreenManager.h"

namespace vornith {

void UIDisableParticlesOnPanelOpen::Awake() {
    particles = engine::Handle<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
    m_kScreens.ParticlePauses().Add(*this);
}

void PanelParticlePauses::Add(UIDisableParticlesOnPanelOpen& kPause) {
    // Adding the same component again changes nothing, so each effect is handled once per call.
    const bool bKnown = std::any_of(m_kInstances.begin(), m_kInstances.end(),
                                    [&](const auto& kKnown) { return kKnown.Get() == &kPause; });
    if (!bKnown) m_kInstances.emplace_back(&kPause);
}

void PanelParticlePauses::OnPanelOpen() {
    for (const auto& instance : m_kInstances) {
        UIDisableParticlesOnPanelOpen* pause = instance.Get();
        engine::ParticleSystem* system = pause ? pause->particles.Get() : nullptr;
        if (!system) continue;
        system->Clear();
        system->Stop();
    }
}

void PanelParticlePauses::OnPanelClose() {
    for (const auto& instance : m_kInstances) {
        UIDisableParticlesOnPanelOpen* pause = instance.Get();
        engine::ParticleSystem* system = pause ? pause->particles.Get() : nullptr;
        // An effect on a switched-off object is left stopped when the panel closes.
        if (system && pause->gameObject().activeInHierarchy()) system->Play();
    }
}

}  // namespace vornith
