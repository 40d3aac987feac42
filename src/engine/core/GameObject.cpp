/*
 * Keeps the tree of scene objects and the active state that follows from it. A switch or a change
 * of parent ends in RefreshActiveInHierarchy, which walks down the tree and tells the scene which
 * components to activate or deactivate. Parent pointers and child lists mirror each other, so both
 * must change together. Children are plain pointers, while components are owned here.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace vornith::engine {

GameObject::GameObject(Scene& scene, std::string name)
    : m_kScene(scene), m_strName(std::move(name)), m_kTransform(*this) {}

// Handles must read empty before the components and other members are destroyed, which happens
// after this body.
GameObject::~GameObject() { ExpireHandles(); }

World& GameObject::world() const { return m_kScene.world(); }

void GameObject::SetActive(bool bActive) {
    if (m_bActiveSelf == bActive) return;
    m_bActiveSelf = bActive;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // The parent's cached state is enough because parents refresh first when switching on, and
    // store their new state before visiting children when switching off.
    const bool now = m_bActiveSelf && (!m_pParent || m_pParent->m_bActiveInHierarchy);
    // Stops the walk: a child switched off by itself stays off when its parent comes on, and its
    // subtree is not visited.
    if (now == m_bActiveInHierarchy) return;
    m_bActiveInHierarchy = now;
    // Parents switch on before children and off after them.
    if (now) {
        // Indexed, here and below, so that the loop stays valid if a call makes the vector grow.
        for (size_t i = 0; i < m_kComponents.size(); ++i) m_kScene.ActivateComponent(*m_kComponents[i]);
        for (size_t i = 0; i < m_kChildren.size(); ++i) m_kChildren[i]->RefreshActiveInHierarchy();
    } else {
        for (size_t i = 0; i < m_kChildren.size(); ++i) m_kChildren[i]->RefreshActiveInHierarchy();
        for (size_t i = 0; i < m_kComponents.size(); ++i) {
            m_kScene.DeactivateComponent(*m_kComponents[i]);
            m_kComponents[i]->StopAllRoutines();
        }
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_pParent || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->m_pParent)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked.
    const Vector3 worldPos = m_kTransform.position();
    const Quaternion worldRot = m_kTransform.rotation();
    DetachFromParent();
    m_pParent = newParent;
    if (newParent) newParent->m_kChildren.push_back(this);
    if (worldPositionStays) {
        m_kTransform.SetPosition(worldPos);
        m_kTransform.SetRotation(worldRot);
    }
    // The new parent may be active where the old one was not, or the reverse.
    RefreshActiveInHierarchy();
}

void GameObject::DetachFromParent() {
    if (!m_pParent) return;
    std::erase(m_pParent->m_kChildren, this);
    m_pParent = nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* child : m_kChildren)
        if (!child->m_bDestroyRequested && child->m_strName == name) return child;
    return nullptr;
}

// Takes one name per round: "a/b" looks for "a" here, then for "b" under it. An empty path looks
// for a child with an empty name.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (current) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        GameObject* next = current->FindChild(step);
        if (slash == std::string_view::npos || !next) return next;
        current = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    if (!m_pParent) return 0;
    const auto& siblings = m_pParent->m_kChildren;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_pParent) return;
    auto& siblings = m_pParent->m_kChildren;
    // Removed first, so index counts among the others: in A, B, C, moving A to 2 leaves B, C and
    // gives B, C, A.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    // The size is one too many once this object is taken out; the clamp brings it down to the end.
    if (m_pParent) SetSiblingIndex(static_cast<int>(m_pParent->m_kChildren.size()));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->m_pGameObject = this;
    if (component->m_bHandlesTriggers) ++m_iTriggerHandlers;
    Component& ref = *component;
    m_kComponents.push_back(std::move(component));
    // Told last, when the component already has its object and its place in the list.
    m_kScene.OnComponentAttached(ref);
}

bool GameObject::SendMessage(std::string_view name) {
    bool received = false;
    // The |= does not short-circuit, so later components get the message even after one has
    // received it.
    for (size_t i = 0; i < m_kComponents.size(); ++i) received |= m_kComponents[i]->ReceiveMessage(name);
    return received;
}

}  // namespace vornith::engine
