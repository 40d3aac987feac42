#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace vornith::engine {

class Scene;

// A node of the scene: a name, an active switch, a transform, children and components.
// The scene owns it; everyone else holds a Handle.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_strName; }
    // Into the name's own storage: a renamed object reuses it.
    void SetName(std::string_view name) { m_strName.assign(name); }
    Scene& scene() const { return m_kScene; }
    World& world() const;
    Transform& transform() { return m_kTransform; }
    const Transform& transform() const { return m_kTransform; }

    // Physics layer index (0..31).
    int layer = 0;
    std::string tag;

    bool activeSelf() const { return m_bActiveSelf; }
    bool activeInHierarchy() const { return m_bActiveInHierarchy; }
    void SetActive(bool bActive);

    GameObject* parent() const { return m_pParent; }
    const std::vector<GameObject*>& children() const { return m_kChildren; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Child by path of names, "a/b/c"; nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    GameObject* FindChild(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->m_bHandlesTriggers = HandlesTriggers<T>();
        raw->m_pTypeKey = TypeKey<T>();
        raw->m_bUpdates = OverridesUpdate<T>();
        raw->m_bLateUpdates = OverridesLateUpdate<T>();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_kComponents)
            if (T* typed = As<T>(*c); typed && !c->m_bDestroyRequested) return typed;
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_bActiveInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (GameObject* child : m_kChildren)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_bActiveInHierarchy) return;
        for (const auto& c : m_kComponents)
            if (T* typed = As<T>(*c); typed && !c->m_bDestroyRequested) out.push_back(typed);
        for (GameObject* child : m_kChildren) child->GetComponentsInChildren(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_kComponents; }
    // Some component here overrides a trigger hook (see Component::handlesTriggers).
    bool hasTriggerHandlers() const { return m_iTriggerHandlers > 0; }

    // Calls the receivers registered under name on every component of this object.
    // Returns false when nobody received it.
    bool SendMessage(std::string_view name);

private:
    friend class Scene;
    friend class Component;

    // The component as a T, or null. A final T can only be the component's own type, which the key tells at once;
    // otherwise the type information decides, for a component of a class derived from T.
    template <class T>
    static T* As(Component& kComponent) {
        if constexpr (std::is_base_of_v<Component, T>)
            if (kComponent.m_pTypeKey == TypeKey<T>()) return static_cast<T*>(&kComponent);
        if constexpr (std::is_final_v<T>)
            return nullptr;
        else
            return dynamic_cast<T*>(&kComponent);
    }

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void DetachFromParent();

    Scene& m_kScene;
    std::string m_strName;
    Transform m_kTransform;
    bool m_bActiveSelf = true;
    bool m_bActiveInHierarchy = true;
    bool m_bDestroyRequested = false;
    // Taken down, its memory not yet let go (see Scene::RemoveDestroyed).
    bool m_bDestroyed = false;
    GameObject* m_pParent = nullptr;
    std::vector<GameObject*> m_kChildren;
    std::vector<std::unique_ptr<Component>> m_kComponents;
    int m_iTriggerHandlers = 0;
};

}  // namespace vornith::engine
