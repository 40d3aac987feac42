#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Handle.h"

namespace vornith::engine {

class GameObject;
class Transform;
class World;
class Collider;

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

    // Lower runs earlier in the Update and LateUpdate phases; ties keep creation order.
    virtual int UpdateOrder() const { return 0; }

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

    // Receivers for notifications by name (animation events); see GameObject::SendMessage.
    void RegisterMessage(std::string name, std::function<void()> receiver) {
        m_kMessageReceivers.emplace_back(std::move(name), std::move(receiver));
    }
    bool ReceiveMessage(std::string_view name);

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_pGameObject = nullptr;
    bool m_bEnabled = true;
    bool m_bAwoken = false;
    bool m_bStarted = false;
    bool m_bEnableNotified = false;
    bool m_bDestroyRequested = false;
    uint64_t m_iSerial = 0;
    std::vector<std::pair<std::string, std::function<void()>>> m_kMessageReceivers;
};

}  // namespace vornith::engine
