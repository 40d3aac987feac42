/*
 * Reads the JSON list of sprite recipes and checks each field's type and range before it is
 * stored. ParseSpriteRecipes handles the file as a whole and calls ReadRecipe for each entry. A
 * broken file frame stops the parse with an error, while a bad entry only costs that entry and
 * leaves a warning. Whether a shape or glyph name exists is not checked here; DrawSprite finds
 * that out when it draws.
 */
#include "engine/backends/sdl/SpriteRecipes.h"

#include <set>

#include <nlohmann/json.hpp>

namespace vornith::engine::sdl {

namespace {

// Upper limit in pixels for both the file's cellSize and a sprite's own width and height.
constexpr int kMaxSpriteSide = 512;

// The string test must come first, because get<std::string>() throws on a JSON value of another
// type.
bool ReadColor(const nlohmann::json& value, Color& out) {
    return value.is_string() && Color::TryParseHex(value.get<std::string>(), out);
}

// One entry; false with the reason when it cannot be drawn.
bool ReadRecipe(const nlohmann::json& entry, SpriteRecipe& recipe, std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return false;
    }
    static const std::set<std::string> kFields = {"name",   "shape", "colors", "glyph", "glyphColor",
                                                  "border", "width", "height", "grey",  "count"};
    // Unknown keys reject the entry, so a misspelt optional field is reported instead of silently
    // leaving its default. This runs before the name is read, so the warning can give only the
    // entry's number.
    for (const auto& [key, value] : entry.items())
        if (!kFields.contains(key)) {
            why = "unknown field \"" + key + "\"";
            return false;
        }
    const auto name = entry.find("name");
    const auto shape = entry.find("shape");
    const auto colors = entry.find("colors");
    const auto glyph = entry.find("glyph");
    const auto glyphColor = entry.find("glyphColor");
    const auto border = entry.find("border");
    const auto width = entry.find("width");
    const auto height = entry.find("height");
    const auto grey = entry.find("grey");
    const auto count = entry.find("count");

    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        why = "no name";
        return false;
    }
    // Stored before the remaining checks so that the caller can name the sprite in its warning
    // when a later field fails.
    recipe.name = name->get<std::string>();
    if (shape == entry.end() || !shape->is_string()) {
        why = "no shape";
        return false;
    }
    recipe.shape = shape->get<std::string>();
    // Optional fields from here on keep the SpriteRecipe defaults when absent. An empty list is
    // accepted too, and the shape then uses its own colours.
    if (colors != entry.end()) {
        if (!colors->is_array()) {
            why = "colors is not a list";
            return false;
        }
        for (const auto& c : *colors) {
            Color parsed;
            if (!ReadColor(c, parsed)) {
                why = "colour " + c.dump() + " is not #rrggbb[aa]";
                return false;
            }
            recipe.colors.push_back(parsed);
        }
    }
    if (glyph != entry.end()) {
        if (!glyph->is_string()) {
            why = "glyph is not a name";
            return false;
        }
        recipe.glyph = glyph->get<std::string>();
    }
    if (glyphColor != entry.end() && !ReadColor(*glyphColor, recipe.glyphColor)) {
        why = "glyphColor is not #rrggbb[aa]";
        return false;
    }
    if (border != entry.end()) {
        if (!ReadColor(*border, recipe.border)) {
            why = "border is not #rrggbb[aa]";
            return false;
        }
        // Records that a border was given, since the colour value alone cannot tell a chosen
        // border from the default.
        recipe.hasBorder = true;
    }
    // One check serves both sides, with the pointer saying where the value goes. An explicit 0 is
    // refused, so 0 in a recipe can only mean that the field was absent.
    for (const auto& [field, target] : {std::pair{width, &recipe.width}, std::pair{height, &recipe.height}}) {
        if (field == entry.end()) continue;
        // The type is tested before get<int>(), and a number written as 64.0 is refused because
        // the JSON library stores it as floating point.
        if (!field->is_number_integer() || field->get<int>() < 4 || field->get<int>() > kMaxSpriteSide) {
            why = "width and height must be whole numbers from 4 to " + std::to_string(kMaxSpriteSide);
            return false;
        }
        *target = field->get<int>();
    }
    if (grey != entry.end()) {
        if (!grey->is_boolean()) {
            why = "grey is not true or false";
            return false;
        }
        recipe.grey = grey->get<bool>();
    }
    if (count != entry.end()) {
        // The range covers all shapes; coinStack and emblem narrow it further when they draw.
        if (!count->is_number_integer() || count->get<int>() < 0 || count->get<int>() > 9) {
            why = "count must be a whole number from 0 to 9";
            return false;
        }
        recipe.count = count->get<int>();
    }
    return true;
}

}  // namespace

// Recipes are appended to `out`, and cellSize keeps its current value when the file has none.
// Warnings can be filled even when the result is false, because unknown top-level fields are noted
// before the other checks.
bool ParseSpriteRecipes(std::string_view text, SpriteRecipeFile& out, std::string& error,
                        std::vector<std::string>& warnings) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested on the next line.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto cell = root.find("cellSize");
    const auto sprites = root.find("sprites");
    for (const auto& [key, value] : root.items())
        if (key != "cellSize" && key != "sprites") warnings.push_back("unknown field \"" + key + "\" at the top");
    if (sprites == root.end() || !sprites->is_array()) {
        error = "no \"sprites\" list";
        return false;
    }
    if (cell != root.end()) {
        if (!cell->is_number_integer() || cell->get<int>() < 8 || cell->get<int>() > kMaxSpriteSide) {
            error = "cellSize must be a whole number from 8 to " + std::to_string(kMaxSpriteSide);
            return false;
        }
        out.cellSize = cell->get<int>();
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < sprites->size(); ++i) {
        SpriteRecipe recipe;
        std::string why;
        if (!ReadRecipe((*sprites)[i], recipe, why)) {
            // The number counts from 0, matching the position in the JSON list.
            warnings.push_back("sprite #" + std::to_string(i) +
                               (recipe.name.empty() ? "" : " \"" + recipe.name + "\"") + ": " + why);
            continue;
        }
        // Only entries that passed ReadRecipe reach this set, so a broken first entry does not
        // block a later good one of the same name.
        if (!seen.insert(recipe.name).second) {
            warnings.push_back("sprite \"" + recipe.name + "\" appears twice; the first one is kept");
            continue;
        }
        out.recipes.push_back(std::move(recipe));
    }
    return true;
}

}  // namespace vornith::engine::sdl
