/*
 * Keeps a mesh renderer in the world's render registry from its enabling until it is disabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void MeshRenderer::OnEnable() { world().GetService<RenderRegistry>().meshes.Add(this); }

void MeshRenderer::OnDisable() {
    world().GetService<RenderRegistry>().meshes.Remove(this);
}

}  // namespace vornith::engine
