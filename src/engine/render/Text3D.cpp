#include "engine/render/Text3D.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void Text3D::OnEnable() { RenderRegistry::Of(world()).texts.Add(this); }

void Text3D::OnDisable() {
    if (auto* registry = world().GetService<RenderRegistry>()) registry->texts.Remove(this);
}

}  // namespace vornith::engine
