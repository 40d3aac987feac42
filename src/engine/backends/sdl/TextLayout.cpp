#include "engine/backends/sdl/TextLayout.h"

#include <cmath>
#include <cstdint>

namespace vornith::engine::sdl {

namespace {

bool NamedColor(std::string_view name, Color& out) {
    static const std::pair<std::string_view, const char*> kNames[] = {
        {"white", "#ffffff"}, {"black", "#000000"}, {"red", "#ff0000"},    {"green", "#00ff00"}, {"blue", "#0000ff"},
        {"yellow", "#ffff00"}, {"orange", "#ffa500"}, {"grey", "#808080"}, {"gray", "#808080"},  {"cyan", "#00ffff"},
        {"magenta", "#ff00ff"}, {"purple", "#a020f0"},
    };
    for (const auto& [key, hex] : kNames)
        if (key == name) return Color::TryParseHex(hex, out);
    return false;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t code;
    if ((lead & 0xe0) == 0xc0) { extra = 1; code = lead & 0x1f; }
    else if ((lead & 0xf0) == 0xe0) { extra = 2; code = lead & 0x0f; }
    else if ((lead & 0xf8) == 0xf0) { extra = 3; code = lead & 0x07; }
    else return U'\uFFFD';
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xc0) != 0x80) return U'\uFFFD';
        code = (code << 6) | (byte(i++) & 0x3f);
    }
    return code > 0x10ffff ? U'\uFFFD' : code;
}

void TextLayout::Parse(std::string_view text, const TextStyle& style) {
    m_kChars.clear();
    m_kColorStack.clear();
    Color color = style.color;
    FontFace face = style.face;
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
                    Color parsed;
                    if (Color::TryParseHex(value, parsed) || NamedColor(value, parsed)) {
                        m_kColorStack.push_back(color);
                        color = Color(parsed.r, parsed.g, parsed.b, parsed.a * style.color.a);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    if (!m_kColorStack.empty()) {
                        color = m_kColorStack.back();
                        m_kColorStack.pop_back();
                    }
                } else if (tag == "b") {
                    face = FontFace::Bold;
                } else if (tag == "/b") {
                    face = style.face;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t code = NextCodePoint(text, i);
        if (code == U'\r') continue;
        m_kChars.push_back({code, color, face});
    }
}

float TextLayout::Advance(const Char& c, const Char* next, int size) {
    float advance = static_cast<float>(m_kAtlas.Get(c.face, size, c.code).advance);
    if (next && next->face == c.face) advance += static_cast<float>(m_kAtlas.Kerning(c.face, size, c.code, next->code));
    return advance;
}

void TextLayout::BreakLines(const TextStyle& style, float maxWidth) {
    m_kLines.clear();
    const int size = GlyphAtlas::ClampSize(style.pixelSize);
    size_t start = 0;
    while (start <= m_kChars.size()) {
        float width = 0;
        size_t end = start;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        bool hardBreak = false;
        while (end < m_kChars.size()) {
            const Char& c = m_kChars[end];
            if (c.code == U'\n') {
                hardBreak = true;
                break;
            }
            const float advance = Advance(c, end + 1 < m_kChars.size() ? &m_kChars[end + 1] : nullptr, size);
            if (style.wrap && c.code != U' ' && width + advance > maxWidth && end > start) {
                if (lastSpace != SIZE_MAX) {
                    m_kLines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    m_kLines.push_back({start, end, width});
                    start = end;
                }
                end = SIZE_MAX;
                break;
            }
            if (c.code == U' ') {
                lastSpace = end;
                widthAtSpace = width;
            }
            width += advance;
            ++end;
        }
        if (end == SIZE_MAX) continue;
        m_kLines.push_back({start, end, width});
        if (!hardBreak) break;
        start = end + 1;
    }
}

const std::vector<PlacedGlyph>& TextLayout::Layout(std::string_view text, const TextStyle& style, const Rect& box) {
    m_kGlyphs.clear();
    Parse(text, style);
    BreakLines(style, box.width);
    const int size = GlyphAtlas::ClampSize(style.pixelSize);
    const FontMetrics metrics = m_kAtlas.Metrics(style.face, size);
    const float lineStep = std::round(static_cast<float>(metrics.lineHeight) * style.lineSpacing);
    const float total = lineStep * static_cast<float>(m_kLines.size() - 1) + static_cast<float>(metrics.lineHeight);
    float y = box.y;
    if (style.vertical == TextVAlign::Middle) y += (box.height - total) * 0.5f;
    else if (style.vertical == TextVAlign::Bottom) y += box.height - total;
    y = std::round(y);
    for (const Line& line : m_kLines) {
        float x = box.x;
        if (style.horizontal == TextHAlign::Center) x += (box.width - line.width) * 0.5f;
        else if (style.horizontal == TextHAlign::Right) x += box.width - line.width;
        x = std::round(x);
        for (size_t i = line.first; i < line.last; ++i) {
            const Char& c = m_kChars[i];
            const Glyph& g = m_kAtlas.Get(c.face, size, c.code);
            if (g.width > 0)
                m_kGlyphs.push_back({{x + static_cast<float>(g.x), y + static_cast<float>(g.y), static_cast<float>(g.width), static_cast<float>(g.height)},
                                     g.u0, g.v0, g.u1, g.v1, c.color});
            x += Advance(c, i + 1 < line.last ? &m_kChars[i + 1] : nullptr, size);
        }
        y += lineStep;
    }
    return m_kGlyphs;
}

Vector2 TextLayout::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    Parse(text, style);
    BreakLines(style, maxWidth);
    const FontMetrics metrics = m_kAtlas.Metrics(style.face, GlyphAtlas::ClampSize(style.pixelSize));
    float width = 0;
    for (const Line& line : m_kLines) width = std::max(width, line.width);
    const float lineStep = std::round(static_cast<float>(metrics.lineHeight) * style.lineSpacing);
    return {width, lineStep * static_cast<float>(m_kLines.size() - 1) + static_cast<float>(metrics.lineHeight)};
}

}  // namespace vornith::engine::sdl
