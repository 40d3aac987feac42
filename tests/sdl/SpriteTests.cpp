/*
 * Follows a sprite from its recipe text to its place in the atlas, without opening a window.
 * ParseSpriteRecipes turns JSON into recipes and warnings, DrawSprite paints one recipe into an
 * RgbaImage, and SpriteAtlas gathers the sprites in one picture and finds them by name, with a
 * checker for names it does not know. Two tests read the shipped content files, so an edit to the
 * content alone can make them fail; the others use recipes and shapes made on the spot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/backends/sdl/SpriteGlyphs.h"
#include "engine/backends/sdl/SpriteRaster.h"
#include "engine/backends/sdl/SpriteRecipes.h"

using namespace vornith::engine;
using namespace vornith::engine::sdl;

namespace {

// A file that cannot be opened gives an empty string, which both the recipe parser and the JSON
// parser turn down, so the callers' checks still catch it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Alpha is every fourth byte from 3; a pixel counts when its alpha is above 128, so faint edges
// are left out.
int CoveredPixels(const RgbaImage& image) {
    int n = 0;
    for (size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] > 128;
    return n;
}

TEST(SpriteRecipeTest, ShippedRecipesAllParseAndDraw) {
    SpriteRecipeFile file;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseSpriteRecipes(ReadText(VORNITH_SOURCE_DIR "/content/sprites.json"), file, error, warnings))
        << error;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_GT(file.recipes.size(), 100u);
    for (const SpriteRecipe& recipe : file.recipes) {
        RgbaImage image;
        ASSERT_TRUE(DrawSprite(recipe, file.cellSize, image, error)) << recipe.name << ": " << error;
        // Asks for more than one pixel in 40: a 64 x 64 sprite needs over 4096 / 40 = 102 covered
        // pixels.
        EXPECT_GT(CoveredPixels(image), image.width * image.height / 40) << recipe.name << " draws next to nothing";
    }
}

// Sprite names the other content files point at: values of fields named like "...Icon", "...Snip",
// "...Sprite", "...Texture" that are not colours.
void CollectSpriteNames(const nlohmann::json& node, const std::string& field, std::set<std::string>& out) {
    if (node.is_object()) {
        // An object hands each key down as the field name, while an array hands on the name it was
        // given. So both strings in {"skillIcon": ["a", "b"]} are judged by "skillIcon" and
        // collected.
        for (const auto& [key, value] : node.items()) CollectSpriteNames(value, key, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectSpriteNames(value, field, out);
    } else if (node.is_string()) {
        std::string lower = field;
        // Lower case lets "icon" and "skillIcon" match the same ending. The unsigned char
        // parameter matters, as tolower is undefined for negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string value = node.get<std::string>();
        const bool named = lower.ends_with("icon") || lower.ends_with("snip") || lower.ends_with("sprite") ||
                           lower.ends_with("texture") || lower.ends_with("icongrey");
        // The test for empty must come before front(), which is undefined on an empty string.
        if (named && !value.empty() && value.front() != '#') out.insert(value);
    }
}

TEST(SpriteRecipeTest, EverySpriteTheContentNamesHasARecipe) {
    SpriteRecipeFile file;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseSpriteRecipes(ReadText(VORNITH_SOURCE_DIR "/content/sprites.json"), file, error, warnings));
    std::set<std::string> known;
    for (const SpriteRecipe& r : file.recipes) known.insert(r.name);
    std::set<std::string> wanted;
    for (const auto& entry : std::filesystem::directory_iterator(VORNITH_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "sprites.json") continue;
        // With exceptions off, broken JSON gives a discarded value, so the check below can name
        // the file that failed.
        const nlohmann::json root = nlohmann::json::parse(ReadText(entry.path().string()), nullptr, false);
        ASSERT_FALSE(root.is_discarded()) << entry.path();
        CollectSpriteNames(root, "", wanted);
    }
    // Without this the loop below would pass with nothing to check, for example after the icon
    // fields were renamed.
    EXPECT_GT(wanted.size(), 50u) << "skill, class, chest, rank and tier icons";
    for (const std::string& name : wanted) EXPECT_TRUE(known.contains(name)) << name << " would draw as a checker";
}

TEST(SpriteRecipeTest, UnusableEntriesAreLeftOutWithAReason) {
    const char* text = R"({"cellSize": 32, "sprites": [
        {"name": "ok", "shape": "circle", "colors": ["#ff0000"]},
        {"shape": "circle"},
        {"name": "badColour", "shape": "circle", "colors": ["red!"]},
        {"name": "tooBig", "shape": "square", "width": 100000},
        {"name": "ok", "shape": "square"},
        {"name": "typo", "shape": "square", "glyphColour": "#ffffff"},
        "not an object"
    ], "comment": "not a field"})";
    SpriteRecipeFile file;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseSpriteRecipes(text, file, error, warnings));
    ASSERT_EQ(file.recipes.size(), 1u);
    EXPECT_EQ(file.recipes[0].shape, "circle") << "the first of two same names wins";
    EXPECT_EQ(file.cellSize, 32);
    // Of seven entries one is kept. The other six each give a reason: no name, a bad colour, too
    // wide, a name already taken, an unknown field, and not an object. The unknown "comment" field
    // at the top adds the seventh.
    EXPECT_EQ(warnings.size(), 7u) << "each left-out entry and the unknown top field say why";
}

TEST(SpriteRecipeTest, NotARecipeFileIsAnError) {
    // A bad entry costs only itself, but these spoil the whole file: empty text, a root that is
    // not an object, sprites that are not an array, a negative cell size and broken JSON.
    for (const char* text : {"", "[1, 2]", "{\"sprites\": 3}", "{\"cellSize\": -1, \"sprites\": []}", "{not json"}) {
        SpriteRecipeFile file;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(ParseSpriteRecipes(text, file, error, warnings)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SpriteRecipeTest, UnknownShapeOrGlyphIsReported) {
    SpriteRecipe recipe;
    recipe.name = "x";
    recipe.shape = "hexagram";
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(DrawSprite(recipe, 32, image, error));
    EXPECT_NE(error.find("hexagram"), std::string::npos);
    // A known shape this time, so only the glyph can fail. The error still holds the first
    // failure's text and must be replaced by one that names the glyph.
    recipe.shape = "roundedSquare";
    recipe.glyph = "unicorn";
    EXPECT_FALSE(DrawSprite(recipe, 32, image, error));
    EXPECT_NE(error.find("unicorn"), std::string::npos);
}

TEST(SpriteGlyphTest, EveryGlyphHasInkInsideItsFrame) {
    for (std::string_view name : GlyphNames()) {
        SdfShape shape;
        ASSERT_TRUE(BuildGlyph(name, shape)) << name;
        SpritePainter painter(64, 64);
        painter.Fill(shape, Paint::Solid(Color::white()));
        const RgbaImage image = painter.Premultiplied();
        const int ink = CoveredPixels(image);
        // Of 4096 pixels more than 136 and fewer than 3686 must be covered, which catches a glyph
        // that draws almost nothing as well as one that floods its frame.
        EXPECT_GT(ink, 64 * 64 / 30) << name;
        EXPECT_LT(ink, 64 * 64 * 9 / 10) << name << " fills the whole frame";
    }
}

TEST(SpritePainterTest, EdgesAreAntialiasedAndColoursPremultiplied) {
    SpritePainter painter(32, 32);
    SdfShape disc;
    disc.Circle({0, 0}, 0.5f);
    painter.Fill(disc, Paint::Solid(Color(1, 0, 0, 0.5f)));
    const RgbaImage image = painter.Premultiplied();
    // Pixel (16, 16) lies at the middle, inside the disc. Red 1 times alpha 0.5 is 127.5 of 255,
    // so the tolerance of 1 allows rounding either way.
    const uint8_t* centre = &image.pixels[(16 * 32 + 16) * 4];
    EXPECT_NEAR(centre[0], 128, 1) << "red times alpha";
    EXPECT_NEAR(centre[3], 128, 1);
    bool partial = false;
    // Full cover gives an alpha of about 128 here, so values between 10 and 118 can only come from
    // pixels the rim covers in part.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        partial = partial || (image.pixels[i] > 10 && image.pixels[i] < 118);
    EXPECT_TRUE(partial) << "the rim is soft";
    EXPECT_EQ(image.pixels[3], 0) << "corners stay clear";
}

TEST(SpriteAtlasTest, FindsEverySpriteAndGivesUnknownNamesTheCheckerOnce) {
    SpriteRecipeFile file;
    SpriteRecipe coin;
    coin.name = "currency/gold";
    coin.shape = "coin";
    SpriteRecipe bar;
    bar.name = "bar";
    bar.shape = "bar";
    bar.width = 64;
    bar.height = 16;
    file.cellSize = 48;
    file.recipes = {coin, bar};
    SpriteAtlas atlas;
    atlas.Build(file);
    ASSERT_TRUE(atlas.Has("currency/gold"));
    const SpriteFrame& gold = atlas.Find("currency/gold");
    // The coin recipe sets no size and takes the cell size of 48, while the bar keeps its own 64 x
    // 16, though it is wider than a cell.
    EXPECT_EQ(gold.width, 48);
    const SpriteFrame& wide = atlas.Find("bar");
    EXPECT_EQ(wide.width, 64);
    EXPECT_EQ(wide.height, 16);
    EXPECT_GT(wide.u1, wide.u0);
    EXPECT_GT(wide.v1, wide.v0);

    int warnings = 0;
    const int listener = AddLogListener(
        [&](LogLevel, std::string_view text) { warnings += text.find("ghost") != std::string_view::npos; });
    // Find returns a reference, so addresses can be compared: each unknown name leads to the one
    // shared frame, not to a copy of it.
    const SpriteFrame& a = atlas.Find("ghost");
    const SpriteFrame& b = atlas.Find("ghost");
    RemoveLogListener(listener);
    EXPECT_EQ(&a, &atlas.missing());
    EXPECT_EQ(&b, &atlas.missing());
    EXPECT_EQ(warnings, 1);
    // The checker's corner is magenta.
    const RgbaImage& image = atlas.image();
    // Texture coordinates times the picture's size give back the pixel where the frame starts: u0
    // = 0.25 in a picture 256 wide would be column 64.
    const int x = static_cast<int>(a.u0 * static_cast<float>(image.width)),
              y = static_cast<int>(a.v0 * static_cast<float>(image.height));
    const uint8_t* p =
        &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

TEST(SpriteAtlasTest, UnreadableFileStillLeavesTheChecker) {
    SpriteAtlas atlas;
    atlas.BuildFromFile("/nonexistent/sprites.json");
    // The checker is not counted in size(), so an atlas without sprites reports 0 and still has a
    // picture to draw from.
    EXPECT_EQ(atlas.size(), 0u);
    EXPECT_EQ(&atlas.Find("anything"), &atlas.missing());
    EXPECT_GT(atlas.image().width, 0);
}

}  // namespace
