/*
 * Turns markup into styled runs in one pass: ParseRichText looks for tags, ParseTag decodes them,
 * and RunBuilder keeps the open ones on a stack and appends text in the style they add up to.
 * Pending text is flushed before a recognised tag changes the stack, so it keeps the style in
 * force where it stood. StripRichTextTags joins the runs of the same parse, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace vornith::engine::ui {

namespace {

enum class TagKind { Bold, Italic, Size, Color };

struct OpenTag {
    TagKind kind;
    float size = 0;
    Color color;
};

struct ParsedTag {
    TagKind kind;
    bool closing = false;
    float size = 0;
    Color color;
};

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from serving as both ends. One matching pair is removed;
    // mismatched quotes stay.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Takes the text between the angle brackets. Names must match exactly, without spaces or capitals.
// When it returns false, out may be partly filled and its kind unset, so it must not be used.
bool ParseTag(std::string_view body, ParsedTag& out) {
    out.closing = !body.empty() && body.front() == '/';
    if (out.closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    if (out.closing && hasValue) return false;
    if (name == "b" || name == "i") {
        out.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return !hasValue;
    }
    if (name != "size" && name != "color") return false;
    out.kind = name == "size" ? TagKind::Size : TagKind::Color;
    if (out.closing) return true;
    if (!hasValue) return false;
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (out.kind == TagKind::Size) {
        const auto res = std::from_chars(value.data(), value.data() + value.size(), out.size);
        // Comparing the end pointer refuses trailing characters, as in "12px"; the range test
        // refuses zero, negative sizes, infinity and NaN.
        return res.ec == std::errc() && res.ptr == value.data() + value.size() && out.size > 0 && out.size < 10000;
    }
    if (!value.empty() && value.front() == '#') return Color::TryParseHex(value, out.color);
    return TryParseColorName(value, out.color);
}

// Holds references to the base style and the output, so both must outlive it.
class RunBuilder {
public:
    RunBuilder(const TextStyle& base, std::vector<TextRun>& out) : m_kBase(base), m_kOut(out) {}

    void Append(std::string_view text) {
        if (text.empty()) return;
        TextRun style = CurrentStyle();
        // Text that continues in the same style joins the last run: "a<b></b>b" gives the single
        // run "ab".
        if (!m_kOut.empty() && SameStyle(m_kOut.back(), style)) {
            m_kOut.back().text.append(text);
            return;
        }
        style.text.assign(text);
        m_kOut.push_back(std::move(style));
    }

    void Open(const ParsedTag& tag) { m_kStack.push_back({tag.kind, tag.size, tag.color}); }

    // False when nothing of that kind is open.
    bool Close(TagKind kind) {
        // Searches from the innermost tag and may remove one from the middle of the stack: after
        // "<b><i>x</b>", the italic tag stays open.
        for (size_t i = m_kStack.size(); i-- > 0;) {
            if (m_kStack[i].kind == kind) {
                m_kStack.erase(m_kStack.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

private:
    TextRun CurrentStyle() const {
        TextRun run;
        run.bold = m_kBase.bold;
        run.fontSize = m_kBase.fontSize;
        // Applied from the outermost tag inwards, so an inner size or colour wins and closing it
        // brings the outer one back. A bold base cannot be undone by a tag.
        for (const OpenTag& tag : m_kStack) {
            switch (tag.kind) {
                case TagKind::Bold: run.bold = true; break;
                case TagKind::Italic: run.italic = true; break;
                case TagKind::Size: run.fontSize = tag.size; break;
                case TagKind::Color: run.hasColor = true; run.color = tag.color; break;
            }
        }
        return run;
    }

    static bool SameStyle(const TextRun& a, const TextRun& b) {
        return a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color) && a.bold == b.bold &&
               a.italic == b.italic && a.fontSize == b.fontSize;
    }

    const TextStyle& m_kBase;
    std::vector<TextRun>& m_kOut;
    std::vector<OpenTag> m_kStack;
};

}  // namespace

void ParseRichText(std::string_view markup, const TextStyle& base, std::vector<TextRun>& out) {
    // markup must not point into the strings of out, since they are destroyed before it is read.
    out.clear();
    RunBuilder runs(base, out);
    // Start of the text not yet handed to the builder.
    size_t literalStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        // Stopping at either bracket lets a stray '<' stay text without swallowing the tag after
        // it: in "a<b<i>c" the first '<' is skipped and "<i>" is still found.
        const size_t close = markup.find_first_of("<>", i + 1);
        ParsedTag tag;
        if (close == std::string_view::npos || markup[close] != '>' || !ParseTag(markup.substr(i + 1, close - i - 1), tag)) {
            // Steps past the '<' alone and leaves literalStart, so the refused text is emitted
            // with the next flush.
            ++i;
            continue;
        }
        runs.Append(markup.substr(literalStart, i - literalStart));
        // Closing a tag that is not open leaves it as text.
        if (!tag.closing) runs.Open(tag);
        else if (!runs.Close(tag.kind)) runs.Append(markup.substr(i, close + 1 - i));
        i = close + 1;
        literalStart = i;
    }
    runs.Append(markup.substr(literalStart));
}

std::string StripRichTextTags(std::string_view markup) {
    std::vector<TextRun> runs;
    // The base style does not matter here, as the joined text is the same whatever the styles.
    ParseRichText(markup, TextStyle{}, runs);
    std::string plain;
    for (const TextRun& run : runs) plain += run.text;
    return plain;
}

bool TryParseColorName(std::string_view name, Color& out) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNames{{
        {"aqua", "00ffff"},      {"black", "000000"},  {"blue", "0000ff"},   {"brown", "a52a2a"},
        {"cyan", "00ffff"},      {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"}, {"green", "008000"},
        {"grey", "808080"},      {"lightblue", "add8e6"}, {"lime", "00ff00"},  {"magenta", "ff00ff"},
        {"maroon", "800000"},    {"navy", "000080"},   {"olive", "808000"},  {"orange", "ffa500"},
        {"purple", "800080"},    {"red", "ff0000"},    {"silver", "c0c0c0"}, {"teal", "008080"},
        {"white", "ffffff"},     {"yellow", "ffff00"},
    }};
    // Lower-case names only; out is left untouched when no name matches.
    for (const auto& [key, hex] : kNames)
        if (key == name) return Color::TryParseHex(hex, out);
    return false;
}

}  // namespace vornith::engine::ui
