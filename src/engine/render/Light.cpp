#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void Light::OnEnable() { RenderRegistry::Of(world()).lights.Add(this); }

void Light::OnDisable() {
    if (auto* registry = world().GetService<RenderRegistry>()) registry->lights.Remove(this);
}

}  // namespace vornith::engine
