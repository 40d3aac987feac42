/*
 * Owns the game objects and runs their components through Awake, OnEnable, Start, Update,
 * LateUpdate, OnDisable and OnDestroy. m_kBehaviours holds the attached components in full order,
 * and each knows its index there; the two phase lists hold those with work to do, ordered by that
 * index. Both lists may change while a phase walks them, so the cursor is corrected on insertion
 * and removal. Destroy only marks and queues; FlushDestroys later runs the hooks and frees the
 * memory.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vornith::engine {

Scene::Scene(World& world) : m_kWorld(world) {}

Scene::~Scene() {
    m_bDestroyingAll = true;
    // Newest first, as C++ ends objects: what a component built in its Awake (a controller's screens) still finds
    // that component alive while it goes.
    const std::vector<GameObject*> roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(**it);
    m_kObjects.clear();
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    m_kObjects.push_back(std::move(object));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->m_bDestroyRequested) return;
    // The whole subtree is marked, but only its top is queued, as DestroyTree reaches the children
    // itself.
    MarkForDestroy(*object);
    m_kPendingObjectDestroys.push_back(object);
}

void Scene::MarkForDestroy(GameObject& object) {
    object.m_bDestroyRequested = true;
    for (GameObject* child : object.m_kChildren) MarkForDestroy(*child);
}

void Scene::Destroy(Component* component) {
    if (!component || component->m_bDestroyRequested) return;
    component->m_bDestroyRequested = true;
    m_kPendingComponentDestroys.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Taken off the queue first, or the next flush would use a pointer to freed memory.
    std::erase(m_kPendingObjectDestroys, object);
    DestroyNow(*object);
}

// Splits at the first slash: "A/B/C" looks for a root "A" and asks it for "B/C". Roots may share a
// name; if the first lacks the rest of the path, the next is tried.
GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : m_kObjects) {
        if (object->m_pParent || object->m_bDestroyRequested || object->name() != rootName) continue;
        if (slash == std::string_view::npos) return object.get();
        if (GameObject* found = object->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : m_kObjects)
        if (!object->m_pParent && !object->m_bDestroyed) roots.push_back(object.get());
    return roots;
}

// A second template under the same name replaces the first.
void Scene::RegisterTemplate(std::string name, Template builder) {
    m_kTemplates.insert_or_assign(std::move(name), std::move(builder));
}

bool Scene::HasTemplate(std::string_view name) const { return m_kTemplates.contains(std::string(name)); }

GameObject* Scene::Instantiate(std::string_view name, GameObject* parent) {
    const auto it = m_kTemplates.find(std::string(name));
    if (it == m_kTemplates.end()) {
        LogError("Instantiate: no template named " + std::string(name));
        return nullptr;
    }
    return it->second(*this, parent);
}

void Scene::OnComponentAttached(Component& component) {
    component.m_iSerial = m_iNextSerial++;
    component.m_iBehaviourIndex = m_kBehaviours.size();
    // The newest serial sorts last among equals: one that comes no earlier than the last keeps the order as it is.
    if (!m_kBehaviours.empty() && component.UpdateOrder() < m_kBehaviours.back()->UpdateOrder())
        m_bBehavioursDirty = true;
    m_kBehaviours.push_back(&component);
    // On an inactive object even Awake waits until ActivateComponent is called later.
    if (component.gameObject().activeInHierarchy()) ActivateComponent(component);
}

void Scene::ActivateComponent(Component& component) {
    if (component.m_bDestroyRequested) return;
    if (!component.m_bAwoken) {
        component.m_bAwoken = true;
        component.Awake();
    }
    // Tested after Awake, which may itself have disabled the component or switched its object off.
    if (component.m_bEnabled && !component.m_bEnableNotified && component.gameObject().activeInHierarchy()) {
        // Set before the hook runs, so that an OnEnable which disables its own component still
        // gets the matching OnDisable.
        component.m_bEnableNotified = true;
        List(component);
        component.OnEnable();
    }
}

void Scene::DeactivateComponent(Component& component) {
    // Only an enabled component that was told so hears OnDisable, and only once. It stays in the
    // phase lists, which skip it until RunLateUpdate sweeps it out.
    if (component.m_bEnableNotified) {
        component.m_bEnableNotified = false;
        component.OnDisable();
    }
}

void Scene::OnComponentDisabled(Component& component) { DeactivateComponent(component); }

// Runs before a phase starts walking, as the lists are rebuilt from scratch and a cursor into them
// would lose its place.
void Scene::SortBehavioursIfNeeded() {
    if (!m_bBehavioursDirty) return;
    m_bBehavioursDirty = false;
    std::stable_sort(m_kBehaviours.begin(), m_kBehaviours.end(), [](const Component* a, const Component* b) {
        const int oa = a->UpdateOrder(), ob = b->UpdateOrder();
        return oa != ob ? oa < ob : a->m_iSerial < b->m_iSerial;
    });
    Reindex(0);
    m_kUpdating.items.clear();
    m_kLateUpdating.items.clear();
    for (Component* c : m_kBehaviours) {
        if (c->m_bListed) m_kUpdating.items.push_back(c);
        if (c->m_bLateListed) m_kLateUpdating.items.push_back(c);
    }
}

void Scene::Reindex(size_t iFrom) {
    for (size_t i = iFrom; i < m_kBehaviours.size(); ++i) m_kBehaviours[i]->m_iBehaviourIndex = i;
}

// Searches by index rather than UpdateOrder, so the lists remain searchable while a sort is still
// due.
std::vector<Component*>::iterator Scene::PlaceOf(std::vector<Component*>& kItems, size_t iIndex) {
    return std::lower_bound(kItems.begin(), kItems.end(), iIndex,
                            [](const Component* c, size_t i) { return c->m_iBehaviourIndex < i; });
}

void Scene::Insert(PhaseList& kList, Component& component) {
    const auto it = kList.items.insert(PlaceOf(kList.items, component.m_iBehaviourIndex), &component);
    // One placed before the component a phase is at comes after its turn, as in the full order.
    if (kList.walking && it - kList.items.begin() <= kList.cursor) ++kList.cursor;
}

void Scene::Remove(PhaseList& kList, Component& component) {
    const auto it = PlaceOf(kList.items, component.m_iBehaviourIndex);
    if (it == kList.items.end() || *it != &component) return;
    // With the cursor at 2, removing item 0 moves it to 1, still on the same component. Removing
    // item 2 itself also gives 1, and the loop's increment then reaches the one that slid into its
    // place.
    if (kList.walking && it - kList.items.begin() <= kList.cursor) --kList.cursor;
    kList.items.erase(it);
}

void Scene::List(Component& component) {
    if (!component.DoneWithUpdates()) ListForUpdate(component);
    if (component.m_bLateUpdates && !component.m_bLateListed) {
        component.m_bLateListed = true;
        Insert(m_kLateUpdating, component);
    }
}

void Scene::ListForUpdate(Component& component) {
    if (component.m_bListed) return;
    component.m_bListed = true;
    Insert(m_kUpdating, component);
}

void Scene::Unlist(Component& component) {
    if (component.m_bListed) {
        component.m_bListed = false;
        Remove(m_kUpdating, component);
    }
    if (component.m_bLateListed) {
        component.m_bLateListed = false;
        Remove(m_kLateUpdating, component);
    }
}

// Calls fnCall on the listed components whose index is below iCount, the number of behaviours when
// the phase began. The cursor is signed because removing the first item during its own call takes
// it to -1.
template <class F>
void Scene::RunList(PhaseList& kList, size_t iCount, F fnCall) {
    kList.walking = true;
    for (kList.cursor = 0; kList.cursor < static_cast<std::ptrdiff_t>(kList.items.size()); ++kList.cursor) {
        Component* c = kList.items[static_cast<size_t>(kList.cursor)];
        // The list is ordered by index, so the ones that follow are past the limit too.
        if (c->m_iBehaviourIndex >= iCount) break;
        fnCall(c);
    }
    kList.walking = false;
}

void Scene::RunUpdate() {
    SortBehavioursIfNeeded();
    // Components added during this phase wait for the next frame.
    RunList(m_kUpdating, m_kBehaviours.size(), [](Component* c) {
        if (c->m_bDestroyRequested || !c->m_bEnableNotified) return;
        // Start is put off until the first update in which the component is enabled, just ahead of
        // its Update.
        if (!c->m_bStarted) {
            c->m_bStarted = true;
            c->Start();
            // Start may have destroyed or disabled the component, so the test is repeated.
            if (c->m_bDestroyRequested || !c->m_bEnableNotified) return;
        }
        if (c->m_bUpdates && c->m_bWantsUpdate) c->Update();
    });
}

void Scene::RunLateUpdate() {
    RunList(m_kLateUpdating, m_kBehaviours.size(), [](Component* c) {
        // One enabled after this frame's Update has not had its Start yet and waits for the next
        // frame.
        if (c->m_bDestroyRequested || !c->m_bEnableNotified || !c->m_bStarted) return;
        c->LateUpdate();
    });
    // The lists are swept once a frame, after both phases. A component switched off and on in
    // between keeps its place, as its listed flag is still set and it is not inserted twice.
    std::erase_if(m_kUpdating.items, [](Component* c) {
        if (c->m_bEnableNotified && !c->DoneWithUpdates()) return false;
        c->m_bListed = false;
        return true;
    });
    std::erase_if(m_kLateUpdating.items, [](Component* c) {
        if (c->m_bEnableNotified) return false;
        c->m_bLateListed = false;
        return true;
    });
}

void Scene::FlushDestroys() {
    // A destroy hook may destroy more; keep going until nothing is pending.
    while (!m_kPendingObjectDestroys.empty() || !m_kPendingComponentDestroys.empty()) {
        std::vector<Component*> components;
        // Swapped out first, because hooks may queue more while the loop runs; those are taken in
        // the next round.
        components.swap(m_kPendingComponentDestroys);
        for (Component* c : components) {
            // A component whose object is going as well is left to DestroyTree, so its hooks run
            // once.
            if (!c->gameObject().m_bDestroyRequested) DestroyComponentNow(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(m_kPendingObjectDestroys);
        for (GameObject* o : objects) DestroyTree(*o);
        RemoveDestroyed();
    }
}

void Scene::DestroyComponentNow(Component& component) {
    DeactivateComponent(component);
    if (component.m_bAwoken) component.OnDestroy();
    component.StopAllRoutines();
    // Must come before Reindex: the list search relies on the index the component was listed
    // under.
    Unlist(component);
    const auto it = std::find(m_kBehaviours.begin(), m_kBehaviours.end(), &component);
    // Only the components behind the gap change their index: after erasing number 3, numbering
    // restarts at 3.
    if (it != m_kBehaviours.end()) Reindex(static_cast<size_t>(m_kBehaviours.erase(it) - m_kBehaviours.begin()));
    GameObject& owner = component.gameObject();
    if (component.m_bHandlesTriggers) --owner.m_iTriggerHandlers;
    std::erase_if(owner.m_kComponents, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Scene::DestroyNow(GameObject& object) {
    DestroyTree(object);
    RemoveDestroyed();
}

// The hooks of the object and of everything under it, children first; the memory goes in RemoveDestroyed, one pass
// for a whole batch, so that taking many objects down costs a pass over the scene and not one per object.
void Scene::DestroyTree(GameObject& object) {
    // A hook may ask for the same object again, and an object can be reached both by itself and
    // through its parent.
    if (object.m_bDestroyed) return;
    object.m_bDestroyRequested = true;
    while (!object.m_kChildren.empty()) DestroyTree(*object.m_kChildren.back());
    // Every component is disabled before the first OnDestroy, so in that hook the siblings still
    // exist but are already switched off.
    for (auto& c : object.m_kComponents) {
        c->m_bDestroyRequested = true;
        DeactivateComponent(*c);
    }
    for (auto& c : object.m_kComponents)
        if (c->m_bAwoken) c->OnDestroy();
    for (auto& c : object.m_kComponents) c->StopAllRoutines();
    // With the whole scene going, the phase lists and the queue are not used again, so this upkeep
    // is left out.
    if (!m_bDestroyingAll) {
        for (auto& c : object.m_kComponents) Unlist(*c);
        std::erase(m_kPendingObjectDestroys, &object);
    }
    // Also ends the parent's loop, which takes its last child until none is left.
    object.DetachFromParent();
    // Handles read empty from here on, as they would once the memory is gone.
    for (auto& c : object.m_kComponents) c->ExpireHandles();
    object.ExpireHandles();
    object.m_bDestroyed = true;
}

void Scene::RemoveDestroyed() {
    // While the scene itself goes, memory is kept until the destructor clears m_kObjects, so hooks
    // can still reach objects destroyed before them.
    if (m_bDestroyingAll) return;
    // Must precede the removal of the objects, since the test reads each component's object.
    std::erase_if(m_kBehaviours, [](const Component* c) { return c->gameObject().m_bDestroyed; });
    Reindex(0);
    std::erase_if(m_kObjects, [](const std::unique_ptr<GameObject>& o) { return o->m_bDestroyed; });
}

}  // namespace vornith::engine
