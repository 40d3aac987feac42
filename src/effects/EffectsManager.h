#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace vornith {

// One named effect: its template is registered in the scene under the same name.
struct Effect {
    std::string Name;
    // The template's prefab file, relative to the content folder.
    std::string Prefab;
    bool IsCached = false;
    float Lifetime = 1.0f;
    // Cached instances made when the record is added, switched off, so that fights find them waiting instead of
    // making them in the middle of combat.
    int Prewarm = 0;
};

// Every visual effect is shown by name through this one service of the world: spell projectiles and areas,
// impacts, shields, floating combat texts, speech bubbles. Frequent effects are recycled from a cache of switched-off
// instances; the others are made and destroyed.
class EffectsManager : public engine::Service {
public:
    explicit EffectsManager(engine::World& kWorld);
    ~EffectsManager() override;
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // The effect an instance was handed out as: its name up to the first '_' ("DamageText_57" is a DamageText).
    static std::string_view EffectNameOf(std::string_view strInstance) {
        return strInstance.substr(0, strInstance.find('_'));
    }

    // The world's effects, or none when it shows none (tests without the shipped scene).
    static EffectsManager* Of(engine::World& kWorld) {
        return kWorld.HasService<EffectsManager>() ? &kWorld.GetService<EffectsManager>() : nullptr;
    }

    // False when the name is taken or cannot be an effect's (empty, or holding '_', which ends the name part of an
    // instance's name). The template must already be registered in the scene under the name; a cached record's
    // prewarmed instances are made here.
    bool AddRecord(Effect kEffect);
    bool HasEffect(std::string_view strEffectName) const;

    // An instance of the named effect at a world position, switched on, or none for an unknown name.
    engine::GameObject* AddEffect(std::string_view strEffectName, engine::Vector3 kPos);
    // Switches off the cached instances still showing and destroys the others.
    void ClearEffects();
    // An instance that is done before its lifetime ends (a projectile that landed): a cached one is switched off
    // to wait for reuse, anything else is destroyed.
    void Release(engine::GameObject& kInstance);
    // Before kHolder is destroyed: the cached instances attached under it come back to the scene's root, switched
    // off, so that the cache keeps them instead of losing them with their holder.
    void TakeBackFrom(const engine::GameObject& kHolder);

    // Diagnostics: the named effects, and the instances made of the cached ones.
    int GetTotalEffectsCount() const { return static_cast<int>(EffectsMap.size()); }
    int GetTotalCachedEffectsCount() const;

private:
    struct PendingDestroy {
        engine::Handle<engine::GameObject> kObject;
        float fAt;
    };

    bool IsCachedInstance(const engine::GameObject& kInstance) const;
    engine::GameObject* GetFromCache(const std::string& strEffectName, engine::Vector3 kPos);
    engine::GameObject* MakeInstance(const std::string& strEffectName, engine::Vector3 kPos);
    void DestroyExpired();

    engine::World& m_kWorld;
    int m_iHookId = 0;
    // Looked up by any text of a name without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view strName) const { return std::hash<std::string_view>{}(strName); }
    };
    std::unordered_map<std::string, Effect, NameHash, std::equal_to<>> EffectsMap;
    std::unordered_map<std::string, std::vector<engine::Handle<engine::GameObject>>, NameHash, std::equal_to<>>
        EffectsCache;
    // Every instance handed out that may still be showing, each once; dead entries go at the next clear.
    std::vector<engine::Handle<engine::GameObject>> m_kAllObjects;
    std::vector<PendingDestroy> m_kPendingDestroys;
    int m_UsedEffects = 0;
    // The name of the instance being handed out, built here so that a handed-out instance takes it without a new
    // string.
    std::string m_strInstanceName;
};

}  // namespace vornith
