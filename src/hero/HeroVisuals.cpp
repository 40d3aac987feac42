/*
 * Connects heroes to the world's effect and audio services. Missing objects and services are
 * skipped quietly, which lets hero code chain these calls without null checks, as when
 * SetEffectText receives the result of AddEffect directly.
 */
#include "hero/HeroVisuals.h"

#include <vector>

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/render/Text3D.h"
#include "hero/Hero.h"

namespace vornith::herovisuals {

void SetVisible(const engine::Handle<engine::GameObject>& kObject, bool bVisible) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bVisible);
}

bool IsShowing(const engine::Handle<engine::GameObject>& kObject) {
    const engine::GameObject* object = kObject.Get();
    return object && object->activeSelf();
}

// The offset is added along the world's axes, so fSide does not turn with the hero. Only an
// attached effect becomes the hero's child; the others stay where they were created.
engine::GameObject* AddEffect(Hero& kHero, std::string_view strName, float fHeight, bool bAttached, float fSide) {
    EffectsManager* effects = EffectsManager::Of(kHero.world());
    if (!effects) return nullptr;
    const engine::Vector3 at = kHero.transform().position() + engine::Vector3{fSide, fHeight, 0.0f};
    engine::GameObject* effect = effects->AddEffect(strName, at);
    if (effect && bAttached) effect->SetParent(&kHero.gameObject(), true);
    return effect;
}

// Accepts null, so a text for an effect that could not be created is dropped.
void SetEffectText(engine::GameObject* pEffect, const std::string& strText) {
    if (!pEffect) return;
    std::vector<engine::Text3D*> texts;
    pEffect->GetComponentsInChildren(texts, true);
    for (engine::Text3D* text : texts) text->text = strText;
}

void PlaySound(Hero& kHero, const SoundName& kSound, float fVolume) {
    if (AudioManager* audio = AudioManager::Of(kHero.world())) audio->Play(kSound, fVolume);
}

}  // namespace vornith::herovisuals
