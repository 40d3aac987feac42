#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void MeshRenderer::OnEnable() { RenderRegistry::Of(world()).meshes.Add(this); }

void MeshRenderer::OnDisable() {
    if (auto* registry = world().GetService<RenderRegistry>()) registry->meshes.Remove(this);
}

}  // namespace vornith::engine
