/*
 * Copies the layer and order to the mesh renderer in Awake; changing the fields afterwards does
 * not move the mesh.
 */
#include "ui/SortingOrder.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace vornith {

void SortingOrder::Awake() {
    engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->sortingLayerName = SortingLayerName;
    renderer->sortingOrder = SortingOrderNum;
}

}  // namespace vornith
