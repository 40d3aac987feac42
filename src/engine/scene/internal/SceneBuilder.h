#pragma once

#include <vector>

#include "engine/scene/internal/SceneTree.h"

namespace vornith::engine {

class GameObject;
class Scene;

// Builds every root of kTree under pParent (nullptr: as roots of the scene), with children and components, and
// returns the roots. Each root stays switched off until the whole tree stands with every field set; then, with
// bActivate, it takes its own "active", so no component wakes half set up. On a fault whatever was built is
// destroyed and the error goes on.
std::vector<GameObject*> BuildSceneTree(const SceneTree& kTree, Scene& kScene, GameObject* pParent, bool bActivate);

}  // namespace vornith::engine
