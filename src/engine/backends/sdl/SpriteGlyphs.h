#pragma once

#include <string_view>
#include <vector>

#include "engine/backends/sdl/SpritePainter.h"

namespace vornith::engine::sdl {

// The simple white symbols drawn on icons ("bolt", "shard", "skull", ...), in the painter's [-1, 1]
// frame. False when there is no glyph of that name.
bool BuildGlyph(std::string_view name, SdfShape& out);
std::vector<std::string_view> GlyphNames();

}  // namespace vornith::engine::sdl
