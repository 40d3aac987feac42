#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace vornith::engine {

class World;

// Owns every scene object. Destruction is deferred to the end of the frame; templates ("prefabs")
// are named builders registered once.
class Scene {
public:
    using Template = std::function<GameObject*(Scene&, GameObject* parent)>;

    explicit Scene(World& world);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return m_kWorld; }

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Marks the object, its children and their components for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now; for teardown and tests, never from inside a component's own hook.
    void DestroyImmediate(GameObject* object);

    // Root object by name, then children by path: "Canvas/MainMenu/PlayButton".
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return m_kObjects.size(); }
    // True while the scene destroys everything on its way out; hooks then must not reach for the world.
    bool tearingDown() const { return m_bDestroyingAll; }

    void RegisterTemplate(std::string name, Template builder);
    bool HasTemplate(std::string_view name) const;
    // Runs the named builder; nullptr (and a log line) when there is no such template.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);

    // Frame phases, called by World in its documented order.
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component& component);
    void OnComponentDisabled(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void MarkForDestroy(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyTree(GameObject& object);
    void RemoveDestroyed();
    void DestroyComponentNow(Component& component);
    // The enabled components a phase calls, in the update order, and where a walk of them is.
    struct PhaseList {
        std::vector<Component*> items;
        std::ptrdiff_t cursor = 0;
        bool walking = false;
    };

    void SortBehavioursIfNeeded();
    void Reindex(size_t iFrom);
    // Where a component of this update-order index is, or would go, in the list.
    static std::vector<Component*>::iterator PlaceOf(std::vector<Component*>& kItems, size_t iIndex);
    static void Insert(PhaseList& kList, Component& component);
    static void Remove(PhaseList& kList, Component& component);
    void List(Component& component);
    void ListForUpdate(Component& component);
    void Unlist(Component& component);
    // Runs fnCall on every component of the list among the update order's first iCount, in that order.
    template <class F>
    static void RunList(PhaseList& kList, size_t iCount, F fnCall);

    World& m_kWorld;
    std::vector<std::unique_ptr<GameObject>> m_kObjects;
    std::vector<Component*> m_kBehaviours;  // update order, compacted at FlushDestroys
    // The enabled among m_kBehaviours that have a Start or an Update to run, and those with a LateUpdate, in their
    // order: a frame walks neither pooled, switched-off ones nor those with nothing to do in a phase. Those that
    // leave stay until the frame's late update is over.
    PhaseList m_kUpdating;
    PhaseList m_kLateUpdating;
    std::vector<GameObject*> m_kPendingObjectDestroys;
    std::vector<Component*> m_kPendingComponentDestroys;
    std::unordered_map<std::string, Template> m_kTemplates;
    uint64_t m_iNextSerial = 1;
    bool m_bBehavioursDirty = false;
    bool m_bDestroyingAll = false;
};

}  // namespace vornith::engine
