#pragma once

#include <string>

#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SpriteRecipes.h"

namespace vornith::engine::sdl {

// Draws one recipe into a premultiplied RGBA picture. False with the reason for an unknown shape
// or glyph. Shapes: square, disc, softCircle, ring, roundedSquare, circle, coin, coinStack, gem,
// chest, wheel, bar, emblem, badge, banner, body, glyph.
bool DrawSprite(const SpriteRecipe& recipe, int cellSize, RgbaImage& out, std::string& error);

}  // namespace vornith::engine::sdl
