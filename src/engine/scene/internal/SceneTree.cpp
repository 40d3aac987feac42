/*
 * Names a node by climbing its Parent links to the root and joining the collected names in
 * reverse, so the root comes first.
 */
#include "engine/scene/internal/SceneTree.h"

#include <algorithm>

namespace vornith::engine {

std::string SceneTree::PathOf(int iNode) const {
    std::vector<const std::string*> names;
    for (int node = iNode; node >= 0; node = Nodes[static_cast<size_t>(node)].Parent)
        names.push_back(&Nodes[static_cast<size_t>(node)].Name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

}  // namespace vornith::engine
