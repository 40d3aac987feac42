/*
 * Packs drawn sprites into one RGBA image, records where each landed as texture coordinates, and
 * sends that image to GL. BuildFromFile parses a recipe file and passes it to Build, which draws
 * each recipe, arranges the pictures in shelves and fills the frame table that Find searches.
 * Upload is a separate step after Build, because only Upload needs a GL context. Another Build
 * replaces the image and frames but not the GL texture, so Upload has to follow it again.
 */
#include "engine/backends/sdl/SpriteAtlas.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/backends/sdl/SpriteRaster.h"

namespace vornith::engine::sdl {

namespace {

constexpr int kAtlasWidth = 2048;
// Applied on each side of a picture, so two neighbours end up 8 pixels apart.
constexpr int kPadding = 4;
constexpr int kCheckerSize = 16;

RgbaImage Checker() {
    RgbaImage image;
    image.width = image.height = kCheckerSize;
    image.pixels.resize(kCheckerSize * kCheckerSize * 4);
    for (int y = 0; y < kCheckerSize; ++y)
        for (int x = 0; x < kCheckerSize; ++x) {
            // Integer division makes 4 by 4 pixel squares: x 5, y 2 gives 1 + 0, which is odd, so
            // black.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            uint8_t* p = &image.pixels[static_cast<size_t>(y * kCheckerSize + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

// x and y are the top left corner of the picture itself, inside its padding, and hold 0 until
// Build has packed it.
struct Placed {
    std::string name;
    RgbaImage image;
    int x = 0, y = 0;
};

// Copies the picture and repeats its edge pixels into the padding, so filtering never reaches a neighbour.
void Blit(RgbaImage& atlas, const RgbaImage& src, int dx, int dy) {
    for (int y = -kPadding; y < src.height + kPadding; ++y)
        for (int x = -kPadding; x < src.width + kPadding; ++x) {
            // Clamping the source position is what repeats the edge: x -4 to -1 all read column 0.
            const int sx = std::clamp(x, 0, src.width - 1), sy = std::clamp(y, 0, src.height - 1);
            const int tx = dx + x, ty = dy + y;
            if (tx < 0 || ty < 0 || tx >= atlas.width || ty >= atlas.height) continue;
            std::copy_n(&src.pixels[static_cast<size_t>(sy * src.width + sx) * 4], 4,
                        &atlas.pixels[static_cast<size_t>(ty * atlas.width + tx) * 4]);
        }
}

}  // namespace

// Needs the GL context current if Upload ever created a texture.
SpriteAtlas::~SpriteAtlas() {
    if (m_iTexture) glDeleteTextures(1, &m_iTexture);
}

void SpriteAtlas::BuildFromFile(const std::string& path) {
    SpriteRecipeFile recipes;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("Sprites: cannot read " + path + "; every sprite draws as a checker");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::vector<std::string> warnings;
        if (!ParseSpriteRecipes(text.str(), recipes, error, warnings))
            LogError("Sprites: " + path + " is not usable (" + error + "); every sprite draws as a checker");
        for (const std::string& warning : warnings) LogWarning("Sprites: " + warning);
    }
    // Runs even when reading failed, so the checker is still drawn and Find has a frame to return.
    Build(recipes);
}

void SpriteAtlas::Build(const SpriteRecipeFile& recipes) {
    std::vector<Placed> placed;
    // The checker takes the empty name, by which the last loop tells it from the recipes.
    placed.push_back({"", Checker()});
    for (const SpriteRecipe& recipe : recipes.recipes) {
        Placed entry{recipe.name, {}};
        std::string error;
        if (!DrawSprite(recipe, recipes.cellSize, entry.image, error)) {
            LogWarning("Sprites: \"" + recipe.name + "\": " + error);
            continue;
        }
        placed.push_back(std::move(entry));
    }
    // Shelves of similar height, tallest first.
    std::vector<Placed*> order;
    // These pointers go into placed, which must not grow from here on.
    for (Placed& p : placed) order.push_back(&p);
    // A stable sort keeps recipe order among equal heights, so the same recipes give the same
    // layout.
    std::stable_sort(order.begin(), order.end(),
                     [](const Placed* a, const Placed* b) { return a->image.height > b->image.height; });
    int x = kPadding, y = kPadding, shelf = 0;
    for (Placed* p : order) {
        // A picture 100 wide still fits at x 1944, as 1944 + 100 + 4 is 2048; at 1945 it opens a
        // new shelf.
        if (x + p->image.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelf + 2 * kPadding;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += p->image.width + 2 * kPadding;
        shelf = std::max(shelf, p->image.height);
    }
    // Rounds up to a multiple of 4: the checker alone gives (4 + 16 + 4 + 3) / 4 * 4 = 24.
    const int height = (y + shelf + kPadding + 3) / 4 * 4;

    m_kImage.width = kAtlasWidth;
    m_kImage.height = height;
    m_kImage.pixels.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height) * 4, 0);
    m_kFrames.clear();
    m_kReported.clear();
    const auto frameOf = [&](const Placed& p) {
        return SpriteFrame{static_cast<float>(p.x) / kAtlasWidth,
                           static_cast<float>(p.y) / static_cast<float>(height),
                           static_cast<float>(p.x + p.image.width) / kAtlasWidth,
                           static_cast<float>(p.y + p.image.height) / static_cast<float>(height),
                           p.image.width,
                           p.image.height};
    };
    for (const Placed& p : placed) {
        Blit(m_kImage, p.image, p.x, p.y);
        // emplace keeps the first frame when two recipes share a name.
        if (p.name.empty())
            m_kMissing = frameOf(p);
        else
            m_kFrames.emplace(p.name, frameOf(p));
    }
}

// The reference stays valid until the next Build, which clears the table.
const SpriteFrame& SpriteAtlas::Find(std::string_view name) {
    const auto it = m_kFrames.find(name);
    if (it != m_kFrames.end()) return it->second;
    // Before the sprites are drawn every name is missing; only a built atlas reports them.
    if (!m_kFrames.empty() && m_kReported.find(name) == m_kReported.end()) {
        m_kReported.emplace(name);
        LogWarning("Sprites: no sprite named \"" + std::string(name) + "\"; drawing a checker");
    }
    return m_kMissing;
}

void SpriteAtlas::Upload() {
    if (m_kImage.pixels.empty()) return;
    // The texture name is made once and reused, so texture() keeps its value across uploads.
    if (!m_iTexture) glGenTextures(1, &m_iTexture);
    glBindTexture(GL_TEXTURE_2D, m_iTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_kImage.width, m_kImage.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_kImage.pixels.data());
    // Has to follow glTexImage2D, since the smaller levels are computed from the level just sent.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace vornith::engine::sdl
