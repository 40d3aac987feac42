/*
 * Turns styled UTF-8 spans into positioned glyph quads, or just into a size. Collect flattens the
 * spans into one character array, BreakLines cuts that array into index ranges, and Layout then
 * walks the lines with a pen position to emit quads and record the caret. Measure runs the same
 * first two steps, so measured and drawn text break alike for the same width. Both overwrite the
 * shared character and line arrays, but only Layout touches the glyph list and the caret. The
 * reference Layout returns therefore holds its contents until the next Layout.
 */
#include "engine/backends/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vornith::engine::sdl {

// Needs i < text.size(), since the lead byte is read unchecked. On a bad continuation byte i stays
// on that byte, which is then read as the next lead, so one broken sequence does not swallow the
// character after it. Bytes E2 82 AC give 0x02, then 0x82, then 0x20AC.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t code;
    if ((lead & 0xe0) == 0xc0) {
        extra = 1;
        code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2;
        code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return U'\uFFFD';
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80) return U'\uFFFD';
        code = (code << 6) | (byte(i++) & 0x3f);
    }
    return code > 0x10ffff ? U'\uFFFD' : code;
}

void TextLayout::Collect(std::span<const TextSpan> spans) {
    m_kChars.clear();
    for (const TextSpan& span : spans) {
        const int size = GlyphAtlas::ClampSize(span.pixelSize);
        size_t i = 0;
        while (i < span.text.size()) {
            const char32_t code = NextCodePoint(span.text, i);
            // Dropping the carriage return makes CR LF act as a single line break.
            if (code == U'\r') continue;
            m_kChars.push_back({code, span.color, span.face, size});
        }
    }
}

float TextLayout::Advance(size_t i, size_t end) {
    const Char& c = m_kChars[i];
    float advance = static_cast<float>(m_kAtlas.Advance(c.face, c.size, c.code));
    if (i + 1 < end) {
        const Char& next = m_kChars[i + 1];
        // A kerning pair is looked up in one face at one size, so neighbours that differ in either
        // get none.
        if (next.face == c.face && next.size == c.size)
            advance += static_cast<float>(m_kAtlas.Kerning(c.face, c.size, c.code, next.code));
    }
    return advance;
}

// Ascent and height are maximised separately, so they may come from different characters.
void TextLayout::MeasureLine(Line& line, int emptySize, FontFace emptyFace) {
    line.ascent = 0;
    line.height = 0;
    for (size_t i = line.first; i < line.last; ++i) {
        const FontMetrics m = m_kAtlas.Metrics(m_kChars[i].face, m_kChars[i].size);
        line.ascent = std::max(line.ascent, m.ascent);
        line.height = std::max(line.height, m.lineHeight);
    }
    if (line.height == 0) {
        // An empty line is as tall as the text around it.
        const FontMetrics m = m_kAtlas.Metrics(emptyFace, emptySize);
        line.ascent = m.ascent;
        line.height = m.lineHeight;
    }
}

// Greedy breaking that yields at least one line, even for no text. With characters 10 wide and
// maxWidth 35, "ab cd" overflows at c (30 + 10), so the line falls back to the space: range [0,
// 2), width 20, and the next line starts at c.
void TextLayout::BreakLines(bool wrap, float maxWidth, int emptySize, FontFace emptyFace) {
    m_kLines.clear();
    const size_t count = m_kChars.size();
    size_t start = 0;
    for (;;) {
        float width = 0;
        size_t end = start;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        bool wrapped = false;
        while (end < count && m_kChars[end].code != U'\n') {
            const float advance = Advance(end, count);
            // A space never forces a wrap, and end > start keeps at least one character on each
            // line, so a box narrower than a glyph cannot stall the loop.
            if (wrap && m_kChars[end].code != U' ' && width + advance > maxWidth && end > start) {
                wrapped = true;
                break;
            }
            if (m_kChars[end].code == U' ') {
                lastSpace = end;
                widthAtSpace = width;
            }
            width += advance;
            ++end;
        }
        Line line{start, end, width, 0, 0};
        size_t next = end + 1;  // past the line break
        if (wrapped) {
            if (lastSpace != SIZE_MAX) {
                line = {start, lastSpace, widthAtSpace, 0, 0};
                next = lastSpace + 1;
            } else {
                // With no space to fall back on, the word is cut here and the overflowing
                // character opens the next line.
                next = end;
            }
        }
        MeasureLine(line, emptySize, emptyFace);
        m_kLines.push_back(line);
        // Text ending in a line break goes round once more and gains an empty last line, which is
        // where the caret then lands.
        if (!wrapped && end >= count) break;
        start = next;
    }
}

// Spacing applies between lines but not below the last: two lines of 30 at spacing 1.5 take 45 +
// 30 = 75.
float TextLayout::TotalHeight(float lineSpacing) const {
    float total = 0;
    for (size_t i = 0; i < m_kLines.size(); ++i)
        total += i + 1 < m_kLines.size() ? std::round(static_cast<float>(m_kLines[i].height) * lineSpacing)
                                         : static_cast<float>(m_kLines[i].height);
    return total;
}

const std::vector<PlacedGlyph>& TextLayout::Layout(std::span<const TextSpan> spans, const TextBox& box) {
    m_kGlyphs.clear();
    Collect(spans);
    const int emptySize = spans.empty() ? 24 : GlyphAtlas::ClampSize(spans.back().pixelSize);
    const FontFace emptyFace = spans.empty() ? FontFace::Regular : spans.back().face;
    BreakLines(box.wrap, box.rect.width, emptySize, emptyFace);
    const float total = TotalHeight(box.lineSpacing);
    float y = box.rect.y;
    if (box.vertical == TextVAlign::Middle)
        y += (box.rect.height - total) * 0.5f;
    else if (box.vertical == TextVAlign::Bottom)
        y += box.rect.height - total;
    y = std::round(y);
    float x = box.rect.x;
    for (const Line& line : m_kLines) {
        x = box.rect.x;
        if (box.horizontal == TextHAlign::Center)
            x += (box.rect.width - line.width) * 0.5f;
        else if (box.horizontal == TextHAlign::Right)
            x += box.rect.width - line.width;
        x = std::round(x);
        for (size_t i = line.first; i < line.last; ++i) {
            const Char& c = m_kChars[i];
            const Glyph& g = m_kAtlas.Get(c.face, c.size, c.code);
            // Every size on the line shares one baseline.
            const float baselineShift = static_cast<float>(line.ascent - m_kAtlas.Metrics(c.face, c.size).ascent);
            // Glyphs without width add no quad but still move the pen below.
            if (g.width > 0)
                m_kGlyphs.push_back({{x + static_cast<float>(g.x), y + baselineShift + static_cast<float>(g.y),
                                      static_cast<float>(g.width), static_cast<float>(g.height)},
                                     g.u0,
                                     g.v0,
                                     g.u1,
                                     g.v1,
                                     c.color});
            x += Advance(i, line.last);
        }
        // Overwritten on each line, so the last line's end remains.
        m_kCaret = {x, y, 0, static_cast<float>(line.height)};
        y += std::round(static_cast<float>(line.height) * box.lineSpacing);
    }
    return m_kGlyphs;
}

Vector2 TextLayout::Measure(std::span<const TextSpan> spans, float maxWidth, float lineSpacing) {
    Collect(spans);
    const int emptySize = spans.empty() ? 24 : GlyphAtlas::ClampSize(spans.back().pixelSize);
    const FontFace emptyFace = spans.empty() ? FontFace::Regular : spans.back().face;
    BreakLines(maxWidth > 0, maxWidth, emptySize, emptyFace);
    float width = 0;
    for (const Line& line : m_kLines) width = std::max(width, line.width);
    return {width, TotalHeight(lineSpacing)};
}

}  // namespace vornith::engine::sdl
