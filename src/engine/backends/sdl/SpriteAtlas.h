#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SpriteRecipes.h"

namespace vornith::engine::sdl {

struct SpriteFrame {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the top of the sprite
    int width = 0, height = 0;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Every procedural sprite drawn once at start into one premultiplied RGBA atlas, looked up by name.
// A name it does not know gets a magenta checker (and one log line per name).
class SpriteAtlas {
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads and draws the recipe file; problems are logged and leave those sprites out.
    void BuildFromFile(const std::string& path);
    void Build(const SpriteRecipeFile& recipes);

    const SpriteFrame& Find(std::string_view name);
    bool Has(std::string_view name) const { return m_kFrames.find(name) != m_kFrames.end(); }
    size_t size() const { return m_kFrames.size(); }
    const RgbaImage& image() const { return m_kImage; }
    const SpriteFrame& missing() const { return m_kMissing; }

    // Sends the atlas to GL, replacing what was sent before (needs a current context).
    void Upload();
    GLuint texture() const { return m_iTexture; }

private:
    RgbaImage m_kImage;
    std::unordered_map<std::string, SpriteFrame, StringHash, std::equal_to<>> m_kFrames;
    std::unordered_set<std::string, StringHash, std::equal_to<>> m_kReported;
    SpriteFrame m_kMissing;
    GLuint m_iTexture = 0;
};

}  // namespace vornith::engine::sdl
