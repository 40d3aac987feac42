#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace vornith {

// One named effect: its template is registered in the scene under the same name.
struct Effect {
    std::string Name;
    bool IsCached = false;
    float Lifetime = 1.0f;
};

// Every visual effect is shown by name through this one service of the world: spell projectiles and areas,
// impacts, shields, floating combat texts, speech bubbles.
class EffectsManager : public engine::Service {
public:
    explicit EffectsManager(engine::World& kWorld) : m_kWorld(kWorld) {}

    // The world's effects, or none when it shows none (tests without the shipped scene).
    static EffectsManager* Of(engine::World& kWorld) {
        return kWorld.HasService<EffectsManager>() ? &kWorld.GetService<EffectsManager>() : nullptr;
    }

    void AddRecord(Effect kEffect);
    // An instance of the named effect at a world position, or none for an unknown name.
    engine::GameObject* AddEffect(std::string_view strEffectName, engine::Vector3 kPos);

private:
    engine::World& m_kWorld;
    std::unordered_map<std::string, Effect> EffectsMap;
};

}  // namespace vornith
