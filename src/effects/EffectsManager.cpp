/*
 * Hands out scene objects for named effects and puts them away again. AddRecord makes a name
 * known; AddEffect then reuses an idle instance from EffectsCache or instantiates the template of
 * that name. A cached instance gets its lifetime through DeactivateAfter, any other through an
 * entry in m_kPendingDestroys, which the Update hook works off. The manager holds handles that
 * turn empty when an object is gone, so the lists are purged or the handles tested before use. An
 * instance's name leads back to its record, which ClearEffects and Release depend on.
 */
#include "effects/EffectsManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "effects/DeactivateAfter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vornith {

namespace {

bool IsDead(const engine::Handle<engine::GameObject>& kObject) { return !kObject; }

// Starts at the parent, so an object does not count as being under itself; any depth below the
// holder does.
bool IsUnder(const engine::GameObject& kObject, const engine::GameObject& kHolder) {
    for (const engine::GameObject* at = kObject.parent(); at; at = at->parent())
        if (at == &kHolder) return true;
    return false;
}

}  // namespace

EffectsManager::EffectsManager(engine::World& kWorld) : m_kWorld(kWorld) {
    // The hook captures this, so the destructor has to remove it, and the world must outlive the
    // manager.
    m_iHookId = m_kWorld.AddPhaseHook(engine::FramePhase::Update, [this] { DestroyExpired(); });
}

EffectsManager::~EffectsManager() { m_kWorld.RemovePhaseHook(m_iHookId); }

bool EffectsManager::AddRecord(Effect kEffect) {
    if (kEffect.Name.empty() || kEffect.Name.find('_') != std::string::npos || EffectsMap.contains(kEffect.Name))
        return false;
    // Copied first because the record is moved into the map further down, while the name is still
    // needed as the key.
    std::string name = kEffect.Name;
    if (kEffect.IsCached) {
        std::vector<engine::Handle<engine::GameObject>>& instances = EffectsCache[name];
        for (int i = 0; i < kEffect.Prewarm; ++i) {
            engine::GameObject* instance = MakeInstance(name, {});
            // A template that cannot be instantiated ends the prewarming, yet the record is still
            // added and true returned.
            if (!instance) break;
            instance->SetActive(false);
            instances.emplace_back(instance);
        }
    }
    EffectsMap.emplace(std::move(name), std::move(kEffect));
    return true;
}

bool EffectsManager::HasEffect(std::string_view strEffectName) const { return EffectsMap.contains(strEffectName); }

engine::GameObject* EffectsManager::AddEffect(std::string_view strEffectName, engine::Vector3 kPos) {
    const auto it = EffectsMap.find(strEffectName);
    if (it == EffectsMap.end()) {
        engine::LogWarning("Effect " + std::string(strEffectName) + " not found!");
        return nullptr;
    }
    const Effect& effect = it->second;
    engine::GameObject* instance = nullptr;
    bool bFirstHandOut = true;
    if (effect.IsCached) {
        const size_t iMade = EffectsCache[effect.Name].size();
        instance = GetFromCache(effect.Name, kPos);
        if (!instance) return nullptr;
        bFirstHandOut = EffectsCache[effect.Name].size() > iMade;
        auto* hide = instance->GetComponent<DeactivateAfter>();
        if (!hide) hide = instance->AddComponent<DeactivateAfter>();
        hide->Init(effect.Lifetime);
    } else {
        instance = MakeInstance(effect.Name, kPos);
        if (!instance) return nullptr;
        instance->transform().SetRotation(engine::Quaternion::identity());
        // With a lifetime of 10, an instance handed out at time 12 is destroyed in the first
        // Update at time 22 or later.
        m_kPendingDestroys.push_back({instance, m_kWorld.time().time + effect.Lifetime});
    }
    instance->SetActive(true);
    ++m_UsedEffects;
    // The counter is shared by all effects and goes up on each hand-out, so a reused instance is
    // renamed: the same object may be "DamageText_57" now and "DamageText_90" later.
    m_strInstanceName.assign(effect.Name).push_back('_');
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, m_UsedEffects).ptr;
    m_strInstanceName.append(digits, end);
    instance->SetName(m_strInstanceName);
    if (bFirstHandOut) {
        std::erase_if(m_kAllObjects, IsDead);
        m_kAllObjects.emplace_back(instance);
    }
    return instance;
}

engine::GameObject* EffectsManager::MakeInstance(const std::string& strEffectName, engine::Vector3 kPos) {
    engine::GameObject* instance = m_kWorld.scene().Instantiate(strEffectName);
    if (!instance) return nullptr;
    instance->SetName(strEffectName);
    instance->transform().SetPosition(kPos);
    return instance;
}

// Takes the first free instance in a linear search and makes one more when all are busy; the list
// has no upper limit.
engine::GameObject* EffectsManager::GetFromCache(const std::string& strEffectName, engine::Vector3 kPos) {
    std::vector<engine::Handle<engine::GameObject>>& instances = EffectsCache[strEffectName];
    const size_t iBefore = instances.size();
    std::erase_if(instances, IsDead);
    for (size_t i = instances.size(); i < iBefore; ++i) engine::LogWarning("removing dead object in cache");
    for (const engine::Handle<engine::GameObject>& handle : instances) {
        engine::GameObject* instance = handle.Get();
        // This takes the parents into account: an instance whose own flag is still on counts as
        // free when its holder is switched off.
        if (instance->activeInHierarchy()) continue;
        // A reused instance may still hang under the hero it was attached to last time, which may be switched off
        // or far away: it starts again on its own, at the new place.
        instance->SetActive(false);
        // Switching off has to come first: leaving a switched-off holder with its own flag on
        // would make the instance active before it is moved.
        instance->SetParent(nullptr, false);
        instance->transform().SetPosition(kPos);
        return instance;
    }
    engine::GameObject* instance = MakeInstance(strEffectName, kPos);
    if (instance) instances.emplace_back(instance);
    return instance;
}

void EffectsManager::ClearEffects() {
    std::erase_if(m_kAllObjects, IsDead);
    engine::Scene& scene = m_kWorld.scene();
    for (const engine::Handle<engine::GameObject>& handle : m_kAllObjects) {
        engine::GameObject* instance = handle.Get();
        if (!instance->activeInHierarchy()) continue;
        const auto it = EffectsMap.find(EffectNameOf(instance->name()));
        if (it == EffectsMap.end()) continue;
        engine::LogWarning("claring efc " + it->second.Name);
        if (it->second.IsCached)
            instance->SetActive(false);
        else
            scene.Destroy(instance);
    }
}

// The name only picks the list; the handle comparison decides. A cached instance that a caller has
// renamed is not found, and Release would destroy it.
bool EffectsManager::IsCachedInstance(const engine::GameObject& kInstance) const {
    const auto it = EffectsCache.find(EffectNameOf(kInstance.name()));
    if (it == EffectsCache.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const engine::Handle<engine::GameObject>& kHandle) { return kHandle == &kInstance; });
}

void EffectsManager::Release(engine::GameObject& kInstance) {
    // An uncached instance leaves its m_kPendingDestroys entry behind; DestroyExpired drops it
    // once the handle is empty.
    if (IsCachedInstance(kInstance))
        kInstance.SetActive(false);
    else
        m_kWorld.scene().Destroy(&kInstance);
}

void EffectsManager::TakeBackFrom(const engine::GameObject& kHolder) {
    for (auto& [name, instances] : EffectsCache)
        for (const engine::Handle<engine::GameObject>& handle : instances) {
            engine::GameObject* instance = handle.Get();
            if (!instance || !IsUnder(*instance, kHolder)) continue;
            instance->SetActive(false);
            instance->SetParent(nullptr, true);
        }
}

// Counts idle and showing instances alike, leaving out empty handles that GetFromCache has not
// purged yet.
int EffectsManager::GetTotalCachedEffectsCount() const {
    size_t count = 0;
    for (const auto& [name, instances] : EffectsCache)
        count += static_cast<size_t>(std::count_if(instances.begin(), instances.end(),
                                                   [](const auto& handle) { return static_cast<bool>(handle); }));
    return static_cast<int>(count);
}

void EffectsManager::DestroyExpired() {
    if (m_kPendingDestroys.empty()) return;
    const float now = m_kWorld.time().time;
    engine::Scene& scene = m_kWorld.scene();
    std::erase_if(m_kPendingDestroys, [&](const PendingDestroy& kPending) {
        engine::GameObject* instance = kPending.kObject.Get();
        if (!instance) return true;
        if (now < kPending.fAt) return false;
        scene.Destroy(instance);
        return true;
    });
}

}  // namespace vornith
