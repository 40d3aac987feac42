/*
 * Turns one sprite recipe into a finished picture by picking a draw function by shape name and
 * letting it paint layers of distance-field shapes, back to front. DrawSprite is the entry point:
 * it sizes the painter, builds the optional glyph and packs both with the recipe into a Context,
 * which is the state shared by the draw functions. They work in frame units, with y up and the
 * shorter side spanning [-1, 1], so the same numbers serve any pixel size. Later fills cover
 * earlier ones, so the order of Fill calls is part of each design.
 */
#include "engine/backends/sdl/SpriteRaster.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/backends/sdl/SpriteGlyphs.h"
#include "engine/backends/sdl/SpritePainter.h"

namespace vornith::engine::sdl {

namespace {

using J = SdfPart::Join;

// Alpha is left alone, so a shaded translucent colour stays as translucent as it was.
Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Holds references to the recipe and the painter, so both must outlive it; DrawSprite keeps them
// in scope for the whole draw call.
struct Context {
    const SpriteRecipe& recipe;
    SpritePainter& painter;
    float halfWidth;  // frame units; the shorter side spans [-1, 1]
    float halfHeight;
    SdfShape glyph;
    bool hasGlyph = false;

    // Recipes may list fewer colours than a shape uses, or none, so each lookup brings its own
    // default instead of indexing blindly.
    Color ColorAt(size_t i, Color fallback) const { return i < recipe.colors.size() ? recipe.colors[i] : fallback; }
    Color BorderOr(Color fallback) const { return recipe.hasBorder ? recipe.border : fallback; }

    // Does nothing when the recipe names no glyph, so shapes can call it without checking first.
    void Glyph(Vector2 centre, float scale, Color color, bool shadow = true) {
        if (!hasGlyph) return;
        // The shadow goes first so the glyph lands on top of it. With y up, the offset moves it
        // right and down; the offset is in frame units and does not grow with the glyph's scale.
        if (shadow)
            painter.Fill(glyph.Transformed(centre + Vector2{0.035f, -0.045f}, scale),
                         Paint::Solid(Color(0, 0, 0, 0.35f)));
        painter.Fill(glyph.Transformed(centre, scale), Paint::Solid(color));
    }
};

void Square(Context& c) {
    SdfShape s;
    // One unit larger than the frame on each side, which puts the antialiased edge outside the
    // picture and leaves the border pixels fully covered.
    s.Box({0, 0}, {c.halfWidth + 1, c.halfHeight + 1});
    c.painter.Fill(s, Paint::Solid(c.ColorAt(0, Color::white())));
    c.Glyph({0, 0}, 0.6f, c.recipe.glyphColor, false);
}

void Disc(Context& c) {
    SdfShape s;
    s.Circle({0, 0}, 0.98f);
    c.painter.Fill(s, Paint::Solid(c.ColorAt(0, Color::white())));
}

void SoftCircle(Context& c) {
    SdfShape s;
    s.Circle({0, 0}, 1.0f);
    // The feather is as long as the radius, so the fade is spread over a distance as large as the
    // disc itself instead of a thin rim.
    c.painter.FillSoft(s, Paint::Solid(c.ColorAt(0, Color::white())), 1.0f);
}

void RingShape(Context& c) {
    SdfShape s;
    // The band reaches from 0.84 - 0.12 = 0.72 to 0.84 + 0.12 = 0.96, which keeps the outer edge
    // inside the frame.
    s.Ring({0, 0}, 0.84f, 0.12f);
    c.painter.Fill(s, Paint::Solid(c.ColorAt(0, Color::white())));
}

// The element icon: a rounded square with the element gradient, a darker rim and the glyph.
void RoundedSquare(Context& c) {
    const Color core = c.ColorAt(0, Color::FromHex("#c8c8c8"));
    const Color accent = c.ColorAt(1, Color::white());
    // The 0.02 margin leaves room for the antialiased edge; taken from the half sizes, it also
    // holds for sprites that are not square.
    const float w = c.halfWidth - 0.02f, h = c.halfHeight - 0.02f;
    SdfShape outer, inner, gloss;
    outer.Box({0, 0}, {w, h}, 0.3f);
    inner.Box({0, 0}, {w - 0.08f, h - 0.08f}, 0.23f);
    // The gloss is the inner square cut by a large circle whose lowest point is at y = 1.7 - 1.55
    // = 0.15, so it has a curved lower edge and stays in the upper part.
    gloss.Box({0, 0}, {w - 0.08f, h - 0.08f}, 0.23f).Circle({-0.2f, 1.7f}, 1.55f, J::Clip);
    c.painter.Fill(outer, Paint::Solid(c.BorderOr(Shade(core, 0.45f))));
    c.painter.Fill(inner, Paint::Vertical(Mix(core, accent, 0.55f), Shade(core, 0.78f)));
    c.painter.Fill(gloss, Paint::Solid(Color(1, 1, 1, 0.14f)));
    c.Glyph({0, -0.02f}, 0.58f, c.recipe.glyphColor);
}

void CircleShape(Context& c) {
    const Color core = c.ColorAt(0, Color::FromHex("#c8c8c8"));
    const Color accent = c.ColorAt(1, Color::white());
    SdfShape outer, inner;
    outer.Circle({0, 0}, 0.97f);
    inner.Circle({0, 0}, 0.88f);
    // The rim is not drawn as a ring: it is the 0.97 - 0.88 = 0.09 wide strip of this disc that
    // the inner one leaves uncovered.
    c.painter.Fill(outer, Paint::Solid(c.BorderOr(Shade(core, 0.45f))));
    c.painter.Fill(inner, Paint::Radial(Mix(core, accent, 0.5f), core));
    c.Glyph({0, 0}, 0.55f, c.recipe.glyphColor);
}

// Every radius, thickness and the glyph size is multiplied by scale and centred on `at`, so a coin
// looks the same alone or in a pile. A new detail must follow the same rule or it will drift off
// in coinStack.
void OneCoin(Context& c, Vector2 at, float scale) {
    const Color gold = c.ColorAt(0, Color::FromHex("#ffcc33"));
    const Color dark = c.ColorAt(1, Shade(gold, 0.62f));
    SdfShape rim, face, groove, shine;
    rim.Circle(at, 0.95f * scale);
    face.Circle(at, 0.8f * scale);
    groove.Ring(at, 0.62f * scale, 0.04f * scale);
    // The angles run counter-clockwise from +x, so 1.9 to 2.9 radians, about 109 to 166 degrees,
    // puts the shine at the upper left.
    shine.Arc(at, 0.7f * scale, 1.9f, 2.9f, 0.06f * scale);
    c.painter.Fill(rim, Paint::Solid(dark));
    c.painter.Fill(face, Paint::Radial(Mix(gold, Color::white(), 0.35f), gold));
    c.painter.Fill(groove, Paint::Solid(dark.WithAlpha(0.55f)));
    c.painter.Fill(shine, Paint::Solid(Color(1, 1, 1, 0.55f)));
    // Painted directly instead of through Context::Glyph, in the rim colour and without a shadow.
    // The recipe's glyphColor therefore has no effect on coins.
    if (c.hasGlyph) c.painter.Fill(c.glyph.Transformed(at, 0.36f * scale), Paint::Solid(dark));
}

void Coin(Context& c) { OneCoin(c, {0, 0}, 1.0f); }

void CoinStack(Context& c) {
    // Row n - 1 holds the pile of n coins as centre and scale. The coins overlap and are drawn in
    // row order, so the last one listed lies on top.
    static const std::vector<std::pair<Vector2, float>> kPiles[] = {
        {{{0, 0}, 0.95f}},
        {{{-0.3f, -0.25f}, 0.65f}, {{0.3f, 0.25f}, 0.65f}},
        {{{-0.42f, -0.35f}, 0.55f}, {{0.42f, -0.35f}, 0.55f}, {{0.0f, 0.38f}, 0.55f}},
        {{{-0.45f, -0.45f}, 0.5f}, {{0.45f, -0.45f}, 0.5f}, {{-0.45f, 0.4f}, 0.5f}, {{0.45f, 0.4f}, 0.5f}},
    };
    // The clamp keeps the index inside the four rows: a count of 0 still draws one coin, and 7
    // draws four.
    const int n = std::clamp(c.recipe.count, 1, 4);
    for (const auto& [at, scale] : kPiles[n - 1]) OneCoin(c, at, scale);
    // Counts from 5 upwards share the four-coin picture and are told apart from a real 4 only by
    // this sparkle.
    if (c.recipe.count > 4) {
        SdfShape sparkle;
        sparkle.Polygon({{0.0f, 0.98f},
                         {0.08f, 0.72f},
                         {0.3f, 0.65f},
                         {0.08f, 0.58f},
                         {0.0f, 0.32f},
                         {-0.08f, 0.58f},
                         {-0.3f, 0.65f},
                         {-0.08f, 0.72f}});
        // The outline is centred on (0, 0.65), so this shift puts the sparkle's middle at (0.55,
        // 0.75), in the upper right.
        c.painter.Fill(sparkle.Transformed({0.55f, 0.1f}, 1.0f), Paint::Solid(Color::white()));
    }
}

void GemShape(Context& c) {
    const Color core = c.ColorAt(0, Color::FromHex("#33e0c8"));
    const Color light = c.ColorAt(1, Mix(core, Color::white(), 0.55f));
    const std::vector<Vector2> outline{{-0.85f, 0.3f}, {-0.45f, 0.78f}, {0.45f, 0.78f}, {0.85f, 0.3f}, {0.0f, -0.92f}};
    SdfShape edge, body, table, leftFacet, rightFacet;
    edge.Polygon(outline);
    // Clipping to a smaller copy of the outline leaves a strip of the edge polygon showing all
    // round as the rim.
    body.Polygon(outline).Polygon({{-0.74f, 0.3f}, {-0.4f, 0.68f}, {0.4f, 0.68f}, {0.74f, 0.3f}, {0.0f, -0.76f}},
                                  J::Clip);
    table.Polygon({{-0.74f, 0.3f}, {-0.4f, 0.68f}, {0.4f, 0.68f}, {0.74f, 0.3f}});
    // The two facets meet at the bottom tip but stop at x = -0.2 and 0.2 on the top line. The
    // wedge between them keeps the plain body colour and reads as the middle facet; left is
    // lightened and right darkened, as if lit from the left.
    leftFacet.Polygon({{-0.74f, 0.3f}, {-0.2f, 0.3f}, {0.0f, -0.76f}});
    rightFacet.Polygon({{0.74f, 0.3f}, {0.2f, 0.3f}, {0.0f, -0.76f}});
    c.painter.Fill(edge, Paint::Solid(c.BorderOr(Shade(core, 0.4f))));
    c.painter.Fill(body, Paint::Solid(core));
    c.painter.Fill(table, Paint::Vertical(light, core));
    c.painter.Fill(leftFacet, Paint::Solid(Mix(core, Color::white(), 0.25f)));
    c.painter.Fill(rightFacet, Paint::Solid(Shade(core, 0.72f)));
    SdfShape sparkle;
    sparkle.Polygon({{-0.35f, 0.72f},
                     {-0.3f, 0.55f},
                     {-0.15f, 0.5f},
                     {-0.3f, 0.45f},
                     {-0.35f, 0.28f},
                     {-0.4f, 0.45f},
                     {-0.55f, 0.5f},
                     {-0.4f, 0.55f}});
    c.painter.Fill(sparkle, Paint::Solid(Color::white()));
}

void Chest(Context& c) {
    const Color wood = c.ColorAt(0, Color::FromHex("#8a5a2b"));
    const Color trim = c.ColorAt(1, Color::FromHex("#b0b0b0"));
    const Color dark = c.BorderOr(Shade(wood, 0.35f));
    SdfShape silhouette, body, lid, band, straps, lock, keyhole;
    // Each part of the silhouette reaches about 0.08 past the body and lid, which is what shows as
    // the dark outline.
    silhouette.Box({0, -0.3f}, {0.92f, 0.56f}, 0.1f).Box({0, 0.34f}, {0.92f, 0.36f}, 0.26f);
    body.Box({0, -0.3f}, {0.84f, 0.48f}, 0.06f);
    // The second box spans y 0.05 to 0.25 and fills in the rounded lower corners of the first, so
    // only the top of the lid is curved.
    lid.Box({0, 0.34f}, {0.84f, 0.29f}, 0.22f).Box({0, 0.15f}, {0.84f, 0.1f});
    band.Box({0, 0.06f}, {0.86f, 0.07f});
    straps.Box({-0.52f, -0.05f}, {0.08f, 0.72f}).Box({0.52f, -0.05f}, {0.08f, 0.72f});
    lock.Box({0, -0.02f}, {0.16f, 0.19f}, 0.04f);
    keyhole.Circle({0, 0.0f}, 0.05f).Box({0, -0.08f}, {0.02f, 0.06f});
    c.painter.Fill(silhouette, Paint::Solid(dark));
    c.painter.Fill(body, Paint::Vertical(wood, Shade(wood, 0.7f)));
    c.painter.Fill(lid, Paint::Vertical(Mix(wood, Color::white(), 0.2f), wood));
    // Straps come before the band and lock so that the band crosses over them and the lock sits on
    // the band.
    c.painter.Fill(straps, Paint::Vertical(Mix(trim, Color::white(), 0.3f), Shade(trim, 0.7f)));
    c.painter.Fill(band, Paint::Solid(Shade(trim, 0.85f)));
    c.painter.Fill(lock, Paint::Vertical(Mix(trim, Color::white(), 0.4f), trim));
    c.painter.Fill(keyhole, Paint::Solid(dark));
}

void Wheel(Context& c) {
    const Color tint = c.ColorAt(0, Color::white());
    constexpr int kDots = 12;
    for (int i = 0; i < kDots; ++i) {
        // Starts at the top and goes clockwise, since the angle shrinks as i grows: dot 0 is at 90
        // degrees, dot 3 at 0 degrees, on the right.
        const float a = Mathf::PI / 2 - static_cast<float>(i) * 2 * Mathf::PI / kDots;
        SdfShape dot;
        dot.Circle({std::cos(a) * 0.74f, std::sin(a) * 0.74f}, 0.1f + 0.06f * static_cast<float>(kDots - i) / kDots);
        // Size and opacity both fall along the circle. Dot 0 has radius 0.16 and the full tint
        // alpha; dot 11 has radius 0.105 and about 0.22 of it.
        c.painter.Fill(dot, Paint::Solid(tint.WithAlpha(tint.a * (1.0f - static_cast<float>(i) / kDots * 0.85f))));
    }
}

void Bar(Context& c) {
    SdfShape s;
    // The corner radius comes from the shorter half side, so the ends are rounded whichever way
    // the bar runs.
    s.Box({0, 0}, {c.halfWidth - 0.04f, c.halfHeight - 0.04f}, std::min(c.halfWidth, c.halfHeight));
    c.painter.Fill(s, Paint::Solid(c.ColorAt(0, Color::white())));
}

// A rank crest: a shield in the rank's metal with a glyph and `count` pips.
void Emblem(Context& c) {
    const Color metal = c.ColorAt(0, Color::FromHex("#b0b0b0"));
    const Color accent = c.ColorAt(1, Mix(metal, Color::white(), 0.5f));
    const std::vector<Vector2> outline{{-0.82f, 0.82f}, {0.0f, 0.98f},  {0.82f, 0.82f},
                                       {0.78f, -0.05f}, {0.0f, -0.98f}, {-0.78f, -0.05f}};
    SdfShape edge, face;
    edge.Polygon(outline);
    face.Polygon(outline).Polygon(
        {{-0.7f, 0.74f}, {0.0f, 0.87f}, {0.7f, 0.74f}, {0.66f, -0.02f}, {0.0f, -0.84f}, {-0.66f, -0.02f}}, J::Clip);
    c.painter.Fill(edge, Paint::Solid(c.BorderOr(Shade(metal, 0.4f))));
    c.painter.Fill(face, Paint::Vertical(accent, Shade(metal, 0.75f)));
    c.Glyph({0, 0.18f}, 0.42f, c.recipe.glyphColor);
    // Unlike the coin pile, 0 is allowed and draws no pips; more than 5 are drawn as 5. A recipe
    // without a count gets one, the SpriteRecipe default.
    const int pips = std::clamp(c.recipe.count, 0, 5);
    for (int i = 0; i < pips; ++i) {
        SdfShape pip;
        // Subtracting half of pips - 1 centres the row: three pips sit at x = -0.22, 0 and 0.22,
        // two at -0.11 and 0.11.
        pip.Circle({(static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 0.22f, -0.45f}, 0.075f);
        c.painter.Fill(pip, Paint::Solid(Color::white()));
    }
}

void Badge(Context& c) {
    const Color core = c.ColorAt(0, Color::FromHex("#ff5a3c"));
    const Color accent = c.ColorAt(1, Color::FromHex("#ffd23f"));
    std::vector<Vector2> points;
    // 32 corners at steps of PI / 16 close the full turn, and alternating radii make 16 spikes.
    // The number of corners must stay even, or two equal radii would meet at the seam.
    for (int i = 0; i < 32; ++i) {
        const float r = i % 2 == 0 ? 0.98f : 0.82f;
        const float a = static_cast<float>(i) * Mathf::PI / 16;
        points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    SdfShape burst, inner;
    burst.Polygon(points);
    inner.Circle({0, 0}, 0.68f);
    c.painter.Fill(burst, Paint::Solid(c.BorderOr(Shade(core, 0.55f))));
    // The same burst at 0.92 of its size, so the uncovered part of the larger one follows the
    // spikes as a rim.
    c.painter.Fill(burst.Transformed({0, 0}, 0.92f), Paint::Radial(accent, core));
    c.painter.Fill(inner, Paint::Solid(Color(1, 1, 1, 0.12f)));
    c.Glyph({0, 0}, 0.5f, c.recipe.glyphColor);
}

// A wide strip for game-mode cards: gradient, diagonal sheen, glyph at the left.
void Banner(Context& c) {
    const Color core = c.ColorAt(0, Color::FromHex("#3a4560"));
    const Color accent = c.ColorAt(1, Mix(core, Color::white(), 0.4f));
    const float w = c.halfWidth - 0.02f, h = c.halfHeight - 0.02f;
    SdfShape outer, inner, sheen;
    outer.Box({0, 0}, {w, h}, 0.22f);
    inner.Box({0, 0}, {w - 0.06f, h - 0.06f}, 0.17f);
    // The sheen repeats the inner box so that the slanted strip, whose corners lie far above and
    // below, is cut off exactly at the inner edge.
    sheen.Box({0, 0}, {w - 0.06f, h - 0.06f}, 0.17f)
        .Polygon({{-0.2f, 2.0f}, {0.5f, 2.0f}, {-0.3f, -2.0f}, {-1.0f, -2.0f}}, J::Clip);
    c.painter.Fill(outer, Paint::Solid(c.BorderOr(Shade(core, 0.45f))));
    c.painter.Fill(inner, Paint::Vertical(accent, core));
    c.painter.Fill(sheen, Paint::Solid(Color(1, 1, 1, 0.1f)));
    // Centres the glyph in the square at the left end. For a 4:1 strip w = 3.98 and h = 0.98,
    // which gives x = -3.
    c.Glyph({-w + h, 0}, 0.62f * h, c.recipe.glyphColor);
}

// A hero's body wrap: robe gradient, a trim band and a belt.
void Body(Context& c) {
    const Color robe = c.ColorAt(0, Color::FromHex("#2a3f8f"));
    const Color trim = c.ColorAt(1, Color::white());
    const Color accent = c.ColorAt(2, trim);
    SdfShape all, bandTop, bandBottom, belt;
    // This box and the bands run past the frame at the sides, so the outermost columns are fully
    // covered and do not fade where the ends of a wrap meet.
    all.Box({0, 0}, {c.halfWidth + 1, c.halfHeight + 1});
    bandTop.Box({0, 0.62f}, {c.halfWidth + 1, 0.06f});
    bandBottom.Box({0, -0.8f}, {c.halfWidth + 1, 0.1f});
    belt.Box({0, -0.1f}, {c.halfWidth + 1, 0.08f});
    c.painter.Fill(all, Paint::Vertical(Mix(robe, Color::white(), 0.12f), Shade(robe, 0.7f)));
    c.painter.Fill(bandTop, Paint::Solid(trim));
    c.painter.Fill(bandBottom, Paint::Solid(trim));
    c.painter.Fill(belt, Paint::Solid(accent));
}

// With no glyph in the recipe nothing is painted at all.
void GlyphOnly(Context& c) { c.Glyph({0, 0}, 0.92f, c.recipe.glyphColor, false); }

using Drawer = void (*)(Context&);
// Names are compared exactly, including case. A new shape needs its function above and an entry
// here, and the list in the header comment should follow.
const std::pair<std::string_view, Drawer> kShapes[] = {
    {"square", Square},
    {"disc", Disc},
    {"softCircle", SoftCircle},
    {"ring", RingShape},
    {"roundedSquare", RoundedSquare},
    {"circle", CircleShape},
    {"coin", Coin},
    {"coinStack", CoinStack},
    {"gem", GemShape},
    {"chest", Chest},
    {"wheel", Wheel},
    {"bar", Bar},
    {"emblem", Emblem},
    {"badge", Badge},
    {"banner", Banner},
    {"body", Body},
    {"glyph", GlyphOnly},
};

}  // namespace

// Writes `out` only on success and `error` only on failure, so a caller's earlier picture survives
// a bad recipe. A width or height of 0 in the recipe means cellSize, which must be positive
// because the shorter side is used as a divisor.
bool DrawSprite(const SpriteRecipe& recipe, int cellSize, RgbaImage& out, std::string& error) {
    Drawer draw = nullptr;
    for (const auto& [name, drawer] : kShapes)
        if (name == recipe.shape) draw = drawer;
    if (!draw) {
        error = "unknown shape \"" + recipe.shape + "\"";
        return false;
    }
    const int width = recipe.width ? recipe.width : cellSize;
    const int height = recipe.height ? recipe.height : cellSize;
    SpritePainter painter(width, height);
    const float shorter = static_cast<float>(std::min(width, height));
    // Dividing by the shorter side gives the half extents in frame units: 256 x 64 pixels becomes
    // 4 by 1, and a square sprite 1 by 1.
    Context context{recipe, painter, static_cast<float>(width) / shorter, static_cast<float>(height) / shorter, {}};
    if (!recipe.glyph.empty()) {
        // The glyph is built before anything is painted because the shapes place it themselves,
        // each at its own size and layer.
        if (!BuildGlyph(recipe.glyph, context.glyph)) {
            error = "unknown glyph \"" + recipe.glyph + "\"";
            return false;
        }
        context.hasGlyph = true;
    }
    draw(context);
    // Greying comes last so that it takes in every layer, the glyph and rim included.
    if (recipe.grey) painter.Greyscale();
    out = painter.Premultiplied();
    return true;
}

}  // namespace vornith::engine::sdl
