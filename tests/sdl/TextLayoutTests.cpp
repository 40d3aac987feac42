/*
 * Checks text layout with real fonts. The fixture opens a glyph atlas on the font directory, and a
 * layout built on that atlas turns styled spans and a box into placed glyphs. Tests then look at
 * glyph boxes, counts and colours with a few pixels of tolerance rather than at drawn pixels. The
 * fixture is built anew for each test, which the test on rendered counts relies on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl/GlyphAtlas.h"
#include "engine/backends/sdl/TextLayout.h"

using namespace vornith::engine;
using namespace vornith::engine::sdl;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test lays out text without a
        // font.
        ASSERT_TRUE(atlas.Open(VORNITH_FONT_DIR, error)) << error;
    }
    std::vector<TextSpan> Spans(std::string_view text, int size = 24) {
        return {{text, Color::white(), FontFace::Regular, size}};
    }
    // Distinct line tops among the placed glyphs.
    static std::vector<float> LineTops(const std::vector<PlacedGlyph>& glyphs, int size) {
        std::vector<float> tops;
        for (const PlacedGlyph& g : glyphs) {
            bool known = false;
            // Glyphs of one line have different tops, as an "a" starts lower than an "l". At size
            // 24 a top within 14.4 of a known one counts as the same line.
            for (float t : tops) known = known || std::fabs(t - g.box.y) < static_cast<float>(size) * 0.6f;
            if (!known) tops.push_back(g.box.y);
        }
        return tops;
    }

    GlyphAtlas atlas;
    // Built from atlas, so it must stay declared after it.
    TextLayout layout{atlas};
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheWidth) {
    const auto spans = Spans("alpha beta gamma delta epsilon zeta");
    const Vector2 oneLine = layout.Measure(spans, 0, 1.0f);
    // Two lines of 45% hold at most 90% of the text, so it needs three.
    const TextBox box{{0, 0, oneLine.x * 0.45f, 400}, TextHAlign::Left, TextVAlign::Top, true, 1.0f};
    const auto& glyphs = layout.Layout(spans, box);
    EXPECT_GE(LineTops(glyphs, 24).size(), 3u);
    for (const PlacedGlyph& g : glyphs)
        EXPECT_LE(g.box.x + g.box.width, box.rect.width + 2) << "nothing pokes out on the right";
    // 5 + 4 + 5 + 5 + 7 + 4 letters make 30, so a space placed anywhere would raise the count.
    EXPECT_EQ(glyphs.size(), 30u) << "every letter placed, spaces at the breaks dropped";
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksInside) {
    const auto spans = Spans("abcdefghijklmnopqrstuvwxyz");
    const TextBox box{{0, 0, 80, 400}, TextHAlign::Left, TextVAlign::Top, true, 1.0f};
    const auto& glyphs = layout.Layout(spans, box);
    EXPECT_GE(LineTops(glyphs, 24).size(), 3u);
    EXPECT_EQ(glyphs.size(), 26u);
}

TEST_F(TextLayoutTest, LineBreaksAndAlignment) {
    const auto spans = Spans("one\ntwo");
    const TextBox left{{100, 50, 300, 200}, TextHAlign::Left, TextVAlign::Top, false, 1.0f};
    const std::vector<PlacedGlyph> a = layout.Layout(spans, left);
    ASSERT_EQ(LineTops(a, 24).size(), 2u);
    EXPECT_NEAR(a.front().box.x, 100, 3);
    EXPECT_GE(a.front().box.y, 50);

    const TextBox right{{100, 50, 300, 200}, TextHAlign::Right, TextVAlign::Bottom, false, 1.0f};
    const std::vector<PlacedGlyph> b = layout.Layout(spans, right);
    // The box ends at 100 + 300 = 400 on the right and at 50 + 200 = 250 below.
    EXPECT_NEAR(b.back().box.x + b.back().box.width, 400, 4);
    EXPECT_LE(b.back().box.y + b.back().box.height, 250 + 1);
    EXPECT_GT(b.back().box.y, 180);

    const Vector2 size = layout.Measure(spans, 0, 1.0f);
    const TextBox centre{{0, 0, 300, 200}, TextHAlign::Center, TextVAlign::Middle, false, 1.0f};
    const std::vector<PlacedGlyph> c = layout.Layout(spans, centre);
    // Starts inside out, so the first glyph replaces both values.
    float top = 1e9f, bottom = -1e9f;
    for (const PlacedGlyph& g : c) {
        top = std::min(top, g.box.y);
        bottom = std::max(bottom, g.box.y + g.box.height);
    }
    EXPECT_NEAR((top + bottom) / 2, 100, size.y * 0.25f);
}

TEST_F(TextLayoutTest, MixedSizesShareABaselineAndColoursCarry) {
    const std::vector<TextSpan> spans = {{"Small", Color::white(), FontFace::Regular, 20},
                                         {"BIG", Color::red(), FontFace::Bold, 40}};
    const auto& glyphs = layout.Layout(spans, {{0, 0, 500, 100}, TextHAlign::Left, TextVAlign::Top, false, 1.0f});
    ASSERT_EQ(glyphs.size(), 8u);
    // Capitals without descenders end on the baseline.
    const PlacedGlyph& s = glyphs[0];
    // "Small" takes indexes 0 to 4, so 5 is the B.
    const PlacedGlyph& b = glyphs[5];
    EXPECT_NEAR(s.box.y + s.box.height, b.box.y + b.box.height, 2.0f);
    EXPECT_GT(b.box.height, s.box.height * 1.5f);
    EXPECT_EQ(b.color, Color::red());
    EXPECT_EQ(s.color, Color::white());
}

TEST_F(TextLayoutTest, EachGlyphIsRenderedOnceAndMeasuringRendersNone) {
    // Measuring must come first, because the rendered count adds up over the test.
    layout.Measure(Spans("Measure only"), 0, 1.0f);
    EXPECT_EQ(atlas.renderedCount(), 0);
    const TextBox box{{0, 0, 400, 100}, TextHAlign::Left, TextVAlign::Top, false, 1.0f};
    layout.Layout(Spans("Hello"), box);
    const int first = atlas.renderedCount();
    EXPECT_EQ(first, 4) << "H, e, l, o";
    layout.Layout(Spans("Hello hello"), box);
    EXPECT_EQ(atlas.renderedCount(), first + 2) << "only the space and the small h are new";
}

TEST_F(TextLayoutTest, MalformedUtf8BecomesReplacementCharacters) {
    // Split in two because a hex escape takes every hex digit after it, and b is one. The last two
    // bytes begin a three-byte sequence that the text cuts off; together they give one replacement
    // character.
    const std::string text =
        "a\xff"
        "b\xe2\x82";
    size_t i = 0;
    std::vector<char32_t> codes;
    while (i < text.size()) codes.push_back(NextCodePoint(text, i));
    EXPECT_EQ(codes, (std::vector<char32_t>{U'a', U'\uFFFD', U'b', U'\uFFFD'}));
    EXPECT_FALSE(layout.Layout(Spans(text), {{0, 0, 200, 50}, TextHAlign::Left, TextVAlign::Top, false, 1.0f}).empty());
}

}  // namespace
