#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

RenderRegistry& RenderRegistry::Of(World& world) {
    if (RenderRegistry* existing = world.GetService<RenderRegistry>()) return *existing;
    return world.AddService<RenderRegistry>();
}

}  // namespace vornith::engine
