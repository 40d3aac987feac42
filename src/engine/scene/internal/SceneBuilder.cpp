/*
 * Turns a compiled SceneTree into live objects. Nodes are taken in list order: each object is
 * created under its parent, given its transform, layer and tag, and then its components through
 * their factories. Roots stay inactive until the whole list is done, and an exception on the way
 * destroys what was built before it goes on to the caller.
 */
#include "engine/scene/internal/SceneBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/internal/FieldReading.h"

namespace vornith::engine {

namespace {

void AddComponents(const SceneTree& kTree, size_t iNode, GameObject& kObject) {
    const SceneNode& node = kTree.Nodes[iNode];
    for (size_t c = node.FirstComponent; c < node.FirstComponent + node.ComponentCount; ++c) {
        const SceneComponent& component = kTree.Components[c];
        // The prefix takes the component's place in its own object's list, not c, which counts
        // through the whole tree: a message says components[0] even where c is 12.
        ComponentFields::Reading reading(*component.Fields, "components[" + std::to_string(component.Index) + "].",
                                         kTree.Files[static_cast<size_t>(node.File)],
                                         [&kTree, iNode] { return kTree.PathOf(static_cast<int>(iNode)); });
        (*component.Factory)(kObject, reading.Root());
        // Only after the factory has returned is it known which fields nobody read.
        reading.Finish();
    }
}

}  // namespace

std::vector<GameObject*> BuildSceneTree(const SceneTree& kTree, Scene& kScene, GameObject* pParent, bool bActivate) {
    std::vector<GameObject*> objects;
    objects.reserve(kTree.Nodes.size());
    std::vector<GameObject*> roots;
    std::vector<size_t> rootNodes;
    try {
        for (size_t i = 0; i < kTree.Nodes.size(); ++i) {
            const SceneNode& node = kTree.Nodes[i];
            const bool root = node.Parent < 0;
            // Finds the parent by its node index, so objects must match Nodes one to one and a
            // parent must stand before its children in the list.
            GameObject* object =
                kScene.CreateGameObject(node.Name, root ? pParent : objects[static_cast<size_t>(node.Parent)]);
            // Noted before anything else is done to the object, so that the catch block also
            // destroys a root whose own components fail.
            if (root) {
                roots.push_back(object);
                rootNodes.push_back(i);
            }
            // A child takes its own flag at once; the inactive root above it keeps it from waking.
            object->SetActive(!root && node.Active);
            Transform& transform = object->transform();
            transform.localPosition = node.Position;
            transform.localRotation = node.Rotation;
            transform.localScale = node.Scale;
            object->layer = node.Layer;
            object->tag = node.Tag;
            AddComponents(kTree, i, *object);
            objects.push_back(object);
        }
    } catch (...) {
        // Only roots are listed, since their descendants go with them.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) kScene.DestroyImmediate(*it);
        throw;
    }
    if (bActivate)
        for (size_t r = 0; r < roots.size(); ++r) roots[r]->SetActive(kTree.Nodes[rootNodes[r]].Active);
    return roots;
}

}  // namespace vornith::engine
