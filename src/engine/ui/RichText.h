#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vornith::engine::ui {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    // Set by a colour tag; otherwise the run takes the Text's own colour.
    bool hasColor = false;
    Color color;
    bool bold = false;
    bool italic = false;
    // Canvas units: a size tag's value, else the Text's font size.
    float fontSize = 0;
};

// Base style a run starts from before tags apply.
struct TextStyle {
    float fontSize = 32;
    bool bold = false;
};

// Splits markup into runs. Understood tags: <b>, <i>, <size=N>, <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name> (values may be quoted) and their closing forms; tags nest. A tag that does not parse, or
// a closing tag with nothing open of its kind, is shown literally, so a player's "<3" or "a<b" survives.
// A closing tag ends the innermost open tag of its kind; tags still open at the end apply to the end.
void ParseRichText(std::string_view markup, const TextStyle& base, std::vector<TextRun>& out);

// The text as it reads on screen: the tags ParseRichText understands removed, everything else kept.
std::string StripRichTextTags(std::string_view markup);

// Colour names a colour tag accepts ("red", "cyan", ...); false when the name is unknown.
bool TryParseColorName(std::string_view name, Color& out);

}  // namespace vornith::engine::ui
