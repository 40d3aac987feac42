#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine::sdl {

// How one procedural sprite is drawn (an entry of content/sprites.json): a shape, its colours and an
// optional white glyph on top. Fields:
//   name        the name UI images and renderers ask for ("icon/fire/firebolt")
//   shape       see DrawSprite; colors[0] is the main colour, colors[1] the accent (gradient, trim, metal)
//   glyph       a symbol from SpriteGlyphs ("bolt", "skull", ...), glyphColor its colour (white)
//   border      rim colour instead of the darkened main colour
//   width/height pixels (default: the file's cellSize), grey: drawn dimmed in grey (locked items)
//   count       coins in a coinStack, pips on an emblem
struct SpriteRecipe {
    std::string name;
    std::string shape;
    std::vector<Color> colors;
    std::string glyph;
    Color glyphColor = Color::white();
    bool hasBorder = false;
    Color border;
    int width = 0;  // 0 = the file's cell size
    int height = 0;
    bool grey = false;
    int count = 1;  // coins in a pile, pips on an emblem
};

struct SpriteRecipeFile {
    int cellSize = 128;
    std::vector<SpriteRecipe> recipes;
};

// False with a reason when the text is not a recipe file at all. Entries that cannot be used are
// left out, each with a line in warnings.
bool ParseSpriteRecipes(std::string_view text, SpriteRecipeFile& out, std::string& error,
                        std::vector<std::string>& warnings);

}  // namespace vornith::engine::sdl
