/*
 * Checks the parser that turns markup into styled text runs, and the function that strips the
 * tags. Parsed and expected runs are both turned into one string by the Describe overloads, so a
 * whole list is compared at once and a mismatch prints readably. No world or canvas is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

using namespace vornith::engine;
using namespace vornith::engine::ui;

namespace {

// A run written compactly: text, then "b" bold, "i" italic, a colour in hex, a size.
struct Expected {
    std::string text;
    bool bold = false;
    bool italic = false;
    const char* color = nullptr;
    // Must equal the font size of a default TextStyle, because the parsing cases start from one
    // and leave this field out where no size tag applies.
    float size = 32;
};

// Writes each run in brackets with its flags, size and colour; red at half alpha, #ff000080,
// becomes "[half 32 #255,0,0,128]". Adding 0.5 rounds channels to the nearest byte, while the size
// is cut to a whole number, so fractions of a size do not show.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text + (r.bold ? " b" : "") + (r.italic ? " i" : "") + " " + std::to_string(static_cast<int>(r.fontSize));
        if (r.hasColor)
            out += " #" + std::to_string(static_cast<int>(r.color.r * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.color.g * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.color.b * 255 + 0.5f)) + "," +
                   std::to_string(static_cast<int>(r.color.a * 255 + 0.5f));
        out += "]";
    }
    return out;
}

// Builds real runs from the short form and hands them to the other overload, so both sides of a
// comparison share one format.
std::string Describe(const std::vector<Expected>& expected) {
    std::vector<TextRun> runs;
    for (const Expected& e : expected) {
        TextRun r;
        r.text = e.text;
        r.bold = e.bold;
        r.italic = e.italic;
        r.fontSize = e.size;
        if (e.color) {
            r.hasColor = true;
            // Hex is tried first; a name such as red fails there and goes to the name lookup.
            if (!Color::TryParseHex(e.color, r.color)) TryParseColorName(e.color, r.color);
        }
        runs.push_back(r);
    }
    return Describe(runs);
}

TEST(RichTextTest, ParsesTagsIntoRunsAndShowsMalformedOnesLiterally) {
    struct Case {
        const char* markup;
        std::vector<Expected> runs;
    };
    // Styles nest: after an inner colour closes, the outer one returns, so c is red again. Closing
    // tags may come out of order, and an unclosed tag holds to the end. A closing tag with no
    // accepted opener stays as text, which is why a rejected colour keeps its closer too. Empty
    // markup gives no runs at all.
    const Case cases[] = {
        {"plain", {{"plain"}}},
        {"", {}},
        {"<b>Hi</b> there", {{"Hi", true}, {" there"}}},
        {"<b><color=#FF0000>Hi</color></b>", {{"Hi", true, false, "#ff0000"}}},
        {"<color=red>a<color=#00ff00>b</color>c</color>", {{"a", false, false, "red"}, {"b", false, false, "#00ff00"}, {"c", false, false, "red"}}},
        {"<size=40>big</size> small", {{"big", false, false, nullptr, 40}, {" small"}}},
        {"<i>it</i>", {{"it", false, true}}},
        {"<color=#ff000080>half", {{"half", false, false, "#ff000080"}}},
        {"<color=\"cyan\">q</color>", {{"q", false, false, "cyan"}}},
        {"Requires level <color=cyan>3</color> to unlock",
         {{"Requires level "}, {"3", false, false, "cyan"}, {" to unlock"}}},
        {"<b>unclosed", {{"unclosed", true}}},
        {"<b><i>x</b>y</i>", {{"x", true, true}, {"y", false, true}}},
        // Malformed or unknown: kept as text.
        {"a < b > c", {{"a < b > c"}}},
        {"<3 you", {{"<3 you"}}},
        {"</b>oops", {{"</b>oops"}}},
        {"<color=#zzzzzz>x</color>", {{"<color=#zzzzzz>x</color>"}}},
        {"<color=notacolor>x</color>", {{"<color=notacolor>x</color>"}}},
        {"<size=0>x</size>", {{"<size=0>x</size>"}}},
        {"<size=abc>x", {{"<size=abc>x"}}},
        {"<u>under</u>", {{"<u>under</u>"}}},
        {"<b=1>x", {{"<b=1>x"}}},
        {"<b", {{"<b"}}},
        {"<<b>x</b>", {{"<"}, {"x", true}}},
    };
    for (const Case& c : cases) {
        std::vector<TextRun> runs;
        ParseRichText(c.markup, TextStyle{}, runs);
        // The markup goes into the message because the cases run in one loop and are otherwise
        // hard to tell apart.
        EXPECT_EQ(Describe(runs), Describe(c.runs)) << c.markup;
    }
}

TEST(RichTextTest, BaseStyleAppliesWhereNoTagOverrides) {
    std::vector<TextRun> runs;
    // The base is size 50 and bold. The size tag replaces only the size, so b stays bold at 20.
    ParseRichText("a<size=20>b</size>", TextStyle{50, true}, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].fontSize, 50);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].fontSize, 20);
}

TEST(RichTextTest, StrippingRemovesExactlyTheUnderstoodTags) {
    // Stripping has to agree with parsing: the stray closer and the "<3" would be shown as text,
    // so they survive here as well.
    const std::pair<const char*, const char*> cases[] = {
        {"<b><color=#FF0000>Hi</color></b>", "Hi"},
        {"You <color=#33e0c8>+100</color> gems", "You +100 gems"},
        {"<3 <b>bold</b> </i>", "<3 bold </i>"},
        {"no tags", "no tags"},
    };
    for (const auto& [markup, plain] : cases) EXPECT_EQ(StripRichTextTags(markup), plain) << markup;
}

}  // namespace
