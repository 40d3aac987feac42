#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void SpriteRenderer::OnEnable() { RenderRegistry::Of(world()).sprites.Add(this); }

void SpriteRenderer::OnDisable() {
    if (auto* registry = world().GetService<RenderRegistry>()) registry->sprites.Remove(this);
}

}  // namespace vornith::engine
