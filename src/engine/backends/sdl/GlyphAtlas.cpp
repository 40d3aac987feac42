/*
 * Rasterises glyphs with SDL2_ttf into a single-channel image in memory and copies changed rows to
 * a GL texture. Open has to succeed first, as Render yields empty glyphs while there is no image.
 * Get looks a glyph up by face, size and character; on a miss Render reserves a place, copies the
 * coverage and widens the dirty rows. Flush uploads those rows, so it belongs between the Get
 * calls and the draw that samples the texture. Metrics, Kerning and Advance use the same cached
 * fonts but leave the atlas alone.
 */
#include "engine/backends/sdl/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace vornith::engine::sdl {

namespace {

constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;
constexpr int kMinSize = 4;
constexpr int kMaxSize = 256;

// Packs the character into the low 24 bits, the size above it and the face from bit 40. Bold at 16
// pixels with 'A' gives 0x10010000041. Sizes must be clamped first, both to stay in their field
// and so that equal results share one entry.
uint64_t Key(FontFace face, int size, char32_t c) {
    return (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(size) << 24) | static_cast<uint64_t>(c);
}

}  // namespace

int GlyphAtlas::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinSize, kMaxSize); }

GlyphAtlas::~GlyphAtlas() {
    // Fonts have to be closed while SDL2_ttf is still running, so before TTF_Quit.
    for (auto& [key, font] : m_kFonts) TTF_CloseFont(font);
    if (m_bTtfStarted) TTF_Quit();
    if (m_iTexture) glDeleteTextures(1, &m_iTexture);
}

bool GlyphAtlas::Open(const std::string& fontDirectory, std::string& error) {
    const std::filesystem::path dir(fontDirectory);
    m_strPaths[0] = (dir / "DejaVuSans.ttf").string();
    m_strPaths[1] = (dir / "DejaVuSans-Bold.ttf").string();
    for (int i = 0; i < 2; ++i)
        if (!std::filesystem::is_regular_file(m_strPaths[i])) {
            error = "font " + m_strPaths[i] + " is missing (package fonts-dejavu-core)";
            return false;
        }
    // Italics are a nicety: without their files they read upright.
    m_strPaths[2] = (dir / "DejaVuSans-Oblique.ttf").string();
    m_strPaths[3] = (dir / "DejaVuSans-BoldOblique.ttf").string();
    // The paths follow the order of FontFace, so italic (2) falls back to regular (0) and bold
    // italic (3) to bold (1).
    for (int i = 2; i < 4; ++i)
        if (!std::filesystem::is_regular_file(m_strPaths[i])) m_strPaths[i] = m_strPaths[i - 2];
    if (!m_bTtfStarted) {
        if (TTF_Init() != 0) {
            error = std::string("SDL2_ttf does not start: ") + TTF_GetError();
            return false;
        }
        m_bTtfStarted = true;
    }
    m_kPixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    return true;
}

TTF_Font* GlyphAtlas::Font(FontFace face, int pixelSize) {
    const auto key = std::pair{static_cast<int>(face), pixelSize};
    const auto it = m_kFonts.find(key);
    if (it != m_kFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(m_strPaths[static_cast<int>(face)].c_str(), pixelSize);
    if (!font)
        LogError(std::string("Fonts: cannot open ") + m_strPaths[static_cast<int>(face)] + ": " + TTF_GetError());
    // A font that failed to open is stored as null too, so the error is logged once per face and
    // size instead of at each lookup.
    m_kFonts.emplace(key, font);
    return font;
}

FontMetrics GlyphAtlas::Metrics(FontFace face, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    TTF_Font* font = Font(face, pixelSize);
    // Without a font the pixel size serves as both ascent and line height, so lines still get a
    // height.
    if (!font) return {pixelSize, pixelSize};
    return {TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

int GlyphAtlas::Kerning(FontFace face, int pixelSize, char32_t left, char32_t right) {
    TTF_Font* font = Font(face, ClampSize(pixelSize));
    return font ? TTF_GetFontKerningSizeGlyphs32(font, left, right) : 0;
}

// Tries the rendered glyphs, then the advances measured earlier, and only then asks the font. It
// swaps a character the font lacks for '?' just as Render does, so measured and drawn text have
// the same width.
int GlyphAtlas::Advance(FontFace face, int pixelSize, char32_t character) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(face, pixelSize, character);
    if (const auto glyph = m_kGlyphs.find(key); glyph != m_kGlyphs.end()) return glyph->second.advance;
    if (const auto known = m_kAdvances.find(key); known != m_kAdvances.end()) return known->second;
    TTF_Font* font = Font(face, pixelSize);
    int advance = 0;
    if (font) {
        const char32_t shown = TTF_GlyphIsProvided32(font, character) ? character : U'?';
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (TTF_GlyphMetrics32(font, shown, &minX, &maxX, &minY, &maxY, &advance) != 0) advance = 0;
    }
    m_kAdvances.emplace(key, advance);
    return advance;
}

// The reference survives later insertions into the map, but not a StartOver, which a later Get can
// set off. Copy the glyph if it must outlive further calls. Empty glyphs from a failed Render are
// cached as well and not tried again.
const Glyph& GlyphAtlas::Get(FontFace face, int pixelSize, char32_t character) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = Key(face, pixelSize, character);
    const auto it = m_kGlyphs.find(key);
    if (it != m_kGlyphs.end()) return it->second;
    return m_kGlyphs.emplace(key, Render(face, pixelSize, character)).first->second;
}

// Fills the atlas in shelves, left to right and then downwards, with a free pixel around each box
// so that linear filtering does not pick up a neighbour. In an empty atlas a 10x12 box lands at
// (1, 1) and the next one at (12, 1); the shelf after them starts its boxes at y = 14.
bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    if (m_iShelfX + width + kPadding > kAtlasSize) {
        m_iShelfX = 0;
        m_iShelfY += m_iShelfHeight + kPadding;
        m_iShelfHeight = 0;
    }
    // The width is tested again because a box wider than the atlas does not fit on a fresh shelf
    // either.
    if (m_iShelfY + height + kPadding > kAtlasSize || width + kPadding > kAtlasSize) return false;
    x = m_iShelfX + kPadding;
    y = m_iShelfY + kPadding;
    m_iShelfX += width + kPadding;
    m_iShelfHeight = std::max(m_iShelfHeight, height);
    return true;
}

// Forgets every placed glyph, so uv coordinates obtained earlier no longer match the image and
// glyphs must be fetched again. Advances are kept, as they do not depend on the atlas. All rows
// become dirty so that the wiped ones reach the texture too.
void GlyphAtlas::StartOver() {
    if (!m_bReportedFull) {
        m_bReportedFull = true;
        LogWarning("Fonts: the glyph atlas is full; starting it over");
    }
    m_kGlyphs.clear();
    std::fill(m_kPixels.begin(), m_kPixels.end(), 0);
    m_iShelfX = m_iShelfY = m_iShelfHeight = 0;
    m_iDirtyTop = 0;
    m_iDirtyBottom = kAtlasSize;
}

Glyph GlyphAtlas::Render(FontFace face, int pixelSize, char32_t character) {
    Glyph glyph;
    TTF_Font* font = Font(face, pixelSize);
    if (!font || m_kPixels.empty()) return glyph;
    if (!TTF_GlyphIsProvided32(font, character)) character = U'?';
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    glyph.advance = advance;
    // Drawn in white, so the coverage sits in the alpha channel alone, which is all the atlas
    // keeps.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, character, SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;
    ++m_iRendered;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return glyph;
    SDL_LockSurface(argb);
    // The surface is a whole line cell; keep only the inked box.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    // Rows are stepped by pitch in bytes, since SDL may pad them; in ARGB8888 the alpha is the top
    // byte of each 32-bit pixel.
    const auto alphaAt = [&](int x, int y) {
        return static_cast<uint8_t>(static_cast<const uint32_t*>(static_cast<const void*>(
                                        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch))[x] >>
                                    24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // For a blank glyph such as a space x1 stays -1: it takes no room in the atlas and returns
    // with its advance and no area.
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Reserve(w, h, ax, ay)) {
            StartOver();
            Reserve(w, h, ax, ay);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_kPixels[static_cast<size_t>(ay + y) * kAtlasSize + static_cast<size_t>(ax + x)] =
                    alphaAt(x0 + x, y0 + y);
        // The dirty range is half open: a box at y = 14 with height 12 covers rows 14 up to, but
        // not including, 26.
        m_iDirtyTop = std::min(m_iDirtyTop, ay);
        m_iDirtyBottom = std::max(m_iDirtyBottom, ay + h);
        // A glyph reaching left of the pen shifts the cell by its negative bearing.
        glyph.x = std::min(0, minX) + x0;
        glyph.y = y0;
        glyph.width = w;
        glyph.height = h;
        glyph.u0 = static_cast<float>(ax) / kAtlasSize;
        glyph.v0 = static_cast<float>(ay) / kAtlasSize;
        glyph.u1 = static_cast<float>(ax + w) / kAtlasSize;
        glyph.v1 = static_cast<float>(ay + h) / kAtlasSize;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph;
}

void GlyphAtlas::Flush() {
    // The first call creates the texture from the whole image, so whatever was dirty is already
    // included.
    if (!m_iTexture) {
        glGenTextures(1, &m_iTexture);
        glBindTexture(GL_TEXTURE_2D, m_iTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_kPixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Top at 2048 and bottom at 0 mean nothing is dirty, and they let the min and max in
        // Render take over the next glyph's rows unchanged.
        m_iDirtyTop = kAtlasSize;
        m_iDirtyBottom = 0;
        return;
    }
    if (m_iDirtyBottom <= m_iDirtyTop) return;
    glBindTexture(GL_TEXTURE_2D, m_iTexture);
    // Single-byte rows are packed without gaps, which alignment 1 states for any width. The
    // setting belongs to the context, so GL's default of 4 is put back for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_iDirtyTop, kAtlasSize, m_iDirtyBottom - m_iDirtyTop, GL_RED,
                    GL_UNSIGNED_BYTE, m_kPixels.data() + static_cast<size_t>(m_iDirtyTop) * kAtlasSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_iDirtyTop = kAtlasSize;
    m_iDirtyBottom = 0;
}

}  // namespace vornith::engine::sdl
