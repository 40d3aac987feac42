#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ComponentTypes.h"

namespace vornith::engine {

// One object of a compiled file, prefab instances already expanded.
struct SceneNode {
    std::string Name;
    std::string Tag = "Untagged";
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale = Vector3::one();
    int Layer = 0;
    bool Active = true;
    int Parent = -1;  // index of the parent node; -1 for a root
    int File = 0;     // where its components are written
    size_t FirstComponent = 0;
    size_t ComponentCount = 0;
};

struct SceneComponent {
    const ComponentTypes::Factory* Factory;
    const nlohmann::json* Fields;  // the component's object, "type" included
    size_t Index;                  // its place in the object's "components"
};

// A scene or prefab file ready to build as often as needed: its objects in build order (every parent before its
// children, siblings in file order), and the parsed files their component fields live in.
struct SceneTree {
    std::vector<std::string> Files;  // relative to the content folder
    std::vector<std::shared_ptr<const nlohmann::json>> Documents;
    std::vector<SceneNode> Nodes;
    std::vector<SceneComponent> Components;

    // "Enviroment/ArenaRuins/SpawnPositions"; empty for -1.
    std::string PathOf(int iNode) const;
};

}  // namespace vornith::engine
