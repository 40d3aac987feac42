/*
 * Keeps a sprite in the registry's sprite list from OnEnable until OnDisable.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void SpriteRenderer::OnEnable() { world().GetService<RenderRegistry>().sprites.Add(this); }

void SpriteRenderer::OnDisable() {
    world().GetService<RenderRegistry>().sprites.Remove(this);
}

}  // namespace vornith::engine
