#include "effects/EffectsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vornith {

void EffectsManager::AddRecord(Effect kEffect) {
    std::string name = kEffect.Name;
    EffectsMap[std::move(name)] = std::move(kEffect);
}

engine::GameObject* EffectsManager::AddEffect(std::string_view strEffectName, engine::Vector3 kPos) {
    if (!EffectsMap.contains(std::string(strEffectName))) {
        engine::LogWarning("Effect " + std::string(strEffectName) + " not found!");
        return nullptr;
    }
    engine::GameObject* instance = m_kWorld.scene().Instantiate(strEffectName);
    if (instance) instance->transform().SetPosition(kPos);
    return instance;
}

}  // namespace vornith
