/*
 * Keeps a light in the world's render registry from its enabling until it is disabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void Light::OnEnable() { world().GetService<RenderRegistry>().lights.Add(this); }

void Light::OnDisable() {
    world().GetService<RenderRegistry>().lights.Remove(this);
}

}  // namespace vornith::engine
