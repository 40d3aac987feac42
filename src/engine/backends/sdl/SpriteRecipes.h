#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace vornith::engine::sdl {

// How one procedural sprite is drawn: a shape, its colours and an optional glyph on top
// (content/sprites.json).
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
