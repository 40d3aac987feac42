/*
 * Keeps a text in the registry's text list from OnEnable until OnDisable.
 */
#include "engine/render/Text3D.h"

#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void Text3D::OnEnable() { world().GetService<RenderRegistry>().texts.Add(this); }

void Text3D::OnDisable() {
    world().GetService<RenderRegistry>().texts.Remove(this);
}

}  // namespace vornith::engine
