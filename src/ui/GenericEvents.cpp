/*
 * Turns messages sent by name into small effects on the object that carries the component, its
 * parent and the nodes around it, or on the level-up screen and the audio manager. The constructor
 * binds each name to its method, and a target that cannot be found is passed over without an
 * error.
 */
#include "ui/GenericEvents.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "ui/ScreenManager.h"
#include "ui/UILevelUp.h"

namespace vornith {

GenericEvents::GenericEvents(ScreenManager* pScreens) : m_pScreens(pScreens) {
    RegisterMessage("UpdateLevel", [this] { UpdateLevel(); });
    RegisterMessage("StopParticlesRingOfFrost", [this] { StopParticlesRingOfFrost(); });
    RegisterMessage("PlayUnlockedSound", [this] { PlayUnlockedSound(); });
    RegisterMessage("DisableObject", [this] { DisableObject(); });
    RegisterMessage("DisableParentObject", [this] { DisableParentObject(); });
    RegisterMessage("DisableObjectAndPlayFlash", [this] { DisableObjectAndPlayFlash(); });
}

void GenericEvents::UpdateLevel() {
    if (!m_pScreens) return;
    if (UILevelUp* levelUp = m_pScreens->GetUI<UILevelUp>()) levelUp->UpdateLevel();
}

void GenericEvents::StopParticlesRingOfFrost() {
    // Each path is looked up on its own, so an object that has just some of these nodes still
    // stops those.
    for (std::string_view path : RING_OF_FROST_PARTICLES) {
        engine::GameObject* node = gameObject().Find(path);
        if (!node) continue;
        if (auto* particles = node->GetComponent<engine::ParticleSystem>()) particles->Stop();
    }
}

void GenericEvents::PlayUnlockedSound() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlaySound("unlocked");
}

void GenericEvents::DisableObject() { gameObject().SetActive(false); }

void GenericEvents::DisableParentObject() {
    if (engine::GameObject* parent = gameObject().parent()) parent->SetActive(false);
}

void GenericEvents::DisableObjectAndPlayFlash() {
    gameObject().SetActive(false);
    engine::GameObject* parent = gameObject().parent();
    engine::GameObject* flash = parent ? parent->FindChild(FLASH) : nullptr;
    if (!flash) return;
    // Switching off first makes the next call a real change even when the flash is already active.
    flash->SetActive(false);
    flash->SetActive(true);
}

}  // namespace vornith
