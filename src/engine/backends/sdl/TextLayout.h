#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/backends/sdl/GlyphAtlas.h"

namespace vornith::engine::sdl {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A stretch of text in one face, size and colour (a rich-text run, ready to draw).
struct TextSpan {
    std::string_view text;
    Color color = Color::white();
    FontFace face = FontFace::Regular;
    int pixelSize = 24;
};

struct TextBox {
    Rect rect;  // pixels, y down; only places and wraps, nothing is cut off
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    Rect box;  // pixels, y down
    float u0, v0, u1, v1;
    Color color;
};

// Lays spans out in a box: wrapping at spaces (or anywhere in a word too long for a line), line
// breaks, mixed sizes on one baseline, alignment. Scratch space is kept between calls, so a steady UI
// does not allocate.
class TextLayout {
public:
    explicit TextLayout(GlyphAtlas& atlas) : m_kAtlas(atlas) {}

    const std::vector<PlacedGlyph>& Layout(std::span<const TextSpan> spans, const TextBox& box);
    // Size the spans take, wrapped at maxWidth when it is above zero.
    Vector2 Measure(std::span<const TextSpan> spans, float maxWidth, float lineSpacing);
    // Where a caret after the last character of the last Layout goes (x, top, height).
    Rect caret() const { return m_kCaret; }

private:
    struct Char {
        char32_t code;
        Color color;
        FontFace face;
        int size;
    };
    struct Line {
        size_t first, last;  // [first, last) in m_kChars
        float width;
        int ascent;
        int height;
    };
    void Collect(std::span<const TextSpan> spans);
    void BreakLines(bool wrap, float maxWidth, int emptySize, FontFace emptyFace);
    void MeasureLine(Line& line, int emptySize, FontFace emptyFace);
    float Advance(size_t i, size_t end);
    float TotalHeight(float lineSpacing) const;

    GlyphAtlas& m_kAtlas;
    std::vector<Char> m_kChars;
    std::vector<Line> m_kLines;
    std::vector<PlacedGlyph> m_kGlyphs;
    Rect m_kCaret;
};

// Next code point of UTF-8 text at i (advancing i); U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace vornith::engine::sdl
