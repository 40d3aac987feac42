#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/backends/sdl/GlyphAtlas.h"

namespace vornith::engine::sdl {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 24;
    Color color = Color::white();
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Top;
    bool wrap = false;
    // Reads <color=#rrggbb>, <color=name>, </color>, <b> and </b>; other text in angle brackets stays as it is.
    bool richText = true;
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    Rect box;  // pixels, y down
    float u0, v0, u1, v1;
    Color color;
};

// Lays text out in a box: colour tags, wrapping at spaces (or anywhere in a word too long for a line),
// line breaks and alignment. Scratch space is kept between calls, so a steady UI does not allocate.
class TextLayout {
public:
    explicit TextLayout(GlyphAtlas& atlas) : m_kAtlas(atlas) {}

    // Glyphs for text inside box (the box only places and wraps; nothing is cut off).
    const std::vector<PlacedGlyph>& Layout(std::string_view text, const TextStyle& style, const Rect& box);
    // Size the text takes, wrapped to maxWidth when style.wrap.
    Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth);

private:
    struct Char {
        char32_t code;
        Color color;
        FontFace face;
    };
    struct Line {
        size_t first, last;  // [first, last) in m_kChars
        float width;
    };
    void Parse(std::string_view text, const TextStyle& style);
    void BreakLines(const TextStyle& style, float maxWidth);
    float Advance(const Char& c, const Char* next, int size);

    GlyphAtlas& m_kAtlas;
    std::vector<Char> m_kChars;
    std::vector<Line> m_kLines;
    std::vector<PlacedGlyph> m_kGlyphs;
    std::vector<Color> m_kColorStack;
};

// Next code point of UTF-8 text at i (advancing i); U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace vornith::engine::sdl
