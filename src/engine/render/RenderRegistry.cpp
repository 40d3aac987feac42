/*
 * Answers which of two see-through meshes is drawn first, using the position of their sorting
 * layers in the list.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace vornith::engine {

int RenderRegistry::SortingLayerValue(std::string_view name) const {
    // The first match wins if a name is listed twice.
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    return 0;
}

bool RenderRegistry::DrawsBefore(const MeshRenderer& kA, const MeshRenderer& kB, Vector3 kEye) const {
    const int layerA = SortingLayerValue(kA.sortingLayerName), layerB = SortingLayerValue(kB.sortingLayerName);
    if (layerA != layerB) return layerA < layerB;
    if (kA.sortingOrder != kB.sortingOrder) return kA.sortingOrder < kB.sortingOrder;
    // Equal distances give false both ways, as a sort's comparison requires.
    return Vector3::Distance(kA.transform().position(), kEye) > Vector3::Distance(kB.transform().position(), kEye);
}

}  // namespace vornith::engine
