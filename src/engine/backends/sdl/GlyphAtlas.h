#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace vornith::engine::sdl {

enum class FontFace { Regular, Bold, Italic, BoldItalic };

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Bitmap position relative to the pen (x) and to the top of the line (y), in pixels.
    int x = 0, y = 0;
    int width = 0, height = 0;
    int advance = 0;
};

struct FontMetrics {
    int ascent = 0;
    int lineHeight = 0;
};

// DejaVu Sans (regular, bold and their obliques) through SDL2_ttf into one single-channel atlas. A glyph of a face,
// pixel size and character is rendered once and reused from then on.
class GlyphAtlas {
public:
    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // False (with the reason) when SDL2_ttf or the font files are not there.
    bool Open(const std::string& fontDirectory, std::string& error);

    const Glyph& Get(FontFace face, int pixelSize, char32_t character);
    // Pen advance of a character, from the font's metrics alone (measuring renders nothing).
    int Advance(FontFace face, int pixelSize, char32_t character);
    FontMetrics Metrics(FontFace face, int pixelSize);
    int Kerning(FontFace face, int pixelSize, char32_t left, char32_t right);

    // Sends glyphs rendered since the last call to GL (needs a current context).
    void Flush();
    GLuint texture() const { return m_iTexture; }
    // How many glyph bitmaps have been rendered so far (tests check a frame adds none it had).
    int renderedCount() const { return m_iRendered; }

    static int ClampSize(int pixelSize);

private:
    TTF_Font* Font(FontFace face, int pixelSize);
    Glyph Render(FontFace face, int pixelSize, char32_t character);
    bool Reserve(int width, int height, int& x, int& y);
    void StartOver();

    std::string m_strPaths[4];
    bool m_bTtfStarted = false;
    std::map<std::pair<int, int>, TTF_Font*> m_kFonts;
    std::unordered_map<uint64_t, Glyph> m_kGlyphs;
    std::unordered_map<uint64_t, int> m_kAdvances;
    std::vector<uint8_t> m_kPixels;
    int m_iShelfX = 0, m_iShelfY = 0, m_iShelfHeight = 0;
    int m_iDirtyTop = 0, m_iDirtyBottom = 0;  // rows to upload
    GLuint m_iTexture = 0;
    int m_iRendered = 0;
    bool m_bReportedFull = false;
};

}  // namespace vornith::engine::sdl
