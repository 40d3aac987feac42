#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace vornith::engine {

class GameObject;
class Transform;
class World;
class Collider;
class Routines;
class Component;

// Whether T, or a class between it and Component, overrides a trigger hook. One it declares out of reach counts as
// overriding: only a hook known to be Component's own may be skipped.
template <class T>
constexpr bool HandlesTriggers() {
    using Hook = void (Component::*)(Collider&);
    return !requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), Hook>;
        requires std::is_same_v<decltype(&T::OnTriggerStay), Hook>;
        requires std::is_same_v<decltype(&T::OnTriggerExit), Hook>;
    };
}

// Whether T, or a class between it and Component, overrides Update (LateUpdate). One declared out of reach counts as
// overriding, as for the trigger hooks.
template <class T>
constexpr bool OverridesUpdate() {
    return !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
}
template <class T>
constexpr bool OverridesLateUpdate() {
    return !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
}

// Behaviour attached to a scene object. Every hook defaults to nothing; the scene calls them.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *m_pGameObject; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lower runs earlier in the Update and LateUpdate phases; ties keep creation order. One of UpdateOrders
    // (World.h); UpdateOrders::Default unless overridden.
    virtual int UpdateOrder() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Overrides a trigger hook; the physics calls only such components.
    bool handlesTriggers() const { return m_bHandlesTriggers; }

    // Receivers for notifications by name (animation events); see GameObject::SendMessage.
    void RegisterMessage(std::string name, std::function<void()> receiver) {
        m_kMessageReceivers.emplace_back(std::move(name), std::move(receiver));
    }
    bool ReceiveMessage(std::string_view name);

    // Runs a routine owned by this component (see Routine.h) up to its first wait. It ends when it returns,
    // on StopRoutine, when this component is destroyed and when its object is switched off; disabling only
    // the component does not end it. Empty handle when the object is switched off.
    RoutineHandle StartRoutine(Routine routine);
    // A lambda coroutine goes in uncalled: its captures then live as long as the routine.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Routine> && std::is_invocable_r_v<Routine, F&>) RoutineHandle
        StartRoutine(F fn) {
        return StartRoutine(Routine::From(std::move(fn)));
    }
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    // A component whose Update has nothing to do until something wakes it may say so: the frame then passes it by
    // until it asks again. It keeps its place in the update order.
    void SetWantsUpdate(bool bWants);

private:
    friend class GameObject;
    friend class Scene;
    friend class Routines;

    // Started, it has nothing for the update phase: it overrides no Update or does not want it now.
    bool DoneWithUpdates() const { return m_bStarted && !(m_bUpdates && m_bWantsUpdate); }

    GameObject* m_pGameObject = nullptr;
    bool m_bEnabled = true;
    bool m_bAwoken = false;
    bool m_bStarted = false;
    bool m_bEnableNotified = false;
    bool m_bDestroyRequested = false;
    bool m_bHandlesTriggers = false;
    const void* m_pTypeKey = nullptr;  // of the class it was made as (see TypeKey)
    uint64_t m_iSerial = 0;
    size_t m_iBehaviourIndex = 0;  // in the scene's update order
    // Unknown until AddComponent says: as if both were overridden.
    bool m_bUpdates = true;
    bool m_bLateUpdates = true;
    bool m_bWantsUpdate = true;
    bool m_bListed = false;           // in the scene's list for the update phase
    bool m_bLateListed = false;       // in the scene's list for the late update phase
    Routines* m_pRoutines = nullptr;  // set by the first StartRoutine
    int m_iRoutineCount = 0;
    std::vector<std::pair<std::string, std::function<void()>>> m_kMessageReceivers;
};

}  // namespace vornith::engine
