/*
 * Describes each symbol as a list of simple signed-distance parts and finds it by name through one
 * table. The builders use the painter's frame, with y up and positive angles turning
 * counter-clockwise. The order of parts matters: an Add joins what is there, a Cut takes away only
 * from the parts before it, and a Clip keeps only the overlap with everything before it. Details
 * inside a hole are therefore added after the Cut that makes it. BuildGlyph runs the matching
 * builder on each call, so nothing is cached or shared.
 */
#include "engine/backends/sdl/SpriteGlyphs.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace vornith::engine::sdl {

namespace {

using J = SdfPart::Join;
constexpr float kPi = Mathf::PI;

// Alternates outer and inner radius around the circle, starting with a tip. The default turn of a
// quarter circle points that first tip straight up.
std::vector<Vector2> StarPoints(int tips, float outer, float inner, float turn = kPi / 2) {
    std::vector<Vector2> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        // With 5 tips the 10 points are 36 degrees apart: point 0 is a tip at 90 degrees, point 1
        // an inner corner at 126.
        const float a = turn + static_cast<float>(i) * kPi / static_cast<float>(tips);
        points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return points;
}

std::vector<Vector2> Hexagon(float r) {
    std::vector<Vector2> points;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at the top and bottom and upright edges at the left
        // and right.
        const float a = kPi / 6 + static_cast<float>(i) * kPi / 3;
        points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return points;
}

// Joins consecutive points with segments of equal half thickness, whose round ends overlap to make
// round corners. A single point adds nothing.
void Polyline(SdfShape& s, std::initializer_list<Vector2> points, float half) {
    const Vector2* prev = nullptr;
    for (const Vector2& p : points) {
        if (prev) s.Segment(*prev, p, half);
        prev = &p;
    }
}

SdfShape Bolt() {
    SdfShape s;
    // One concave outline; the inner corners at x -0.02 and 0.02 make the step in the middle.
    s.Polygon({{0.30f, 1.0f}, {-0.50f, -0.10f}, {-0.02f, -0.10f}, {-0.30f, -1.0f}, {0.50f, 0.15f}, {0.02f, 0.15f}});
    return s;
}

SdfShape Shard() {
    SdfShape big, small;
    big.Polygon({{0.0f, 1.0f}, {0.30f, 0.05f}, {0.0f, -1.0f}, {-0.30f, 0.05f}});
    small.Polygon({{0.0f, 0.6f}, {0.18f, 0.0f}, {0.0f, -0.6f}, {-0.18f, 0.0f}});
    // The two diamonds lean opposite ways: -0.45 radians turns the big one clockwise, 0.35 turns
    // the small one counter-clockwise.
    SdfShape s = big.Transformed({0.12f, 0.0f}, 0.95f, -0.45f);
    // Looping directly over a member of the returned temporary keeps the whole shape alive until
    // the loop ends. Appending is enough to merge the two because both hold only Add parts.
    for (auto& p : small.Transformed({-0.55f, -0.25f}, 0.8f, 0.35f).parts) s.parts.push_back(p);
    return s;
}

SdfShape Ring() {
    SdfShape s;
    // Covers radii 0.45 to 0.79, the centre line plus and minus the half thickness.
    s.Ring({0, 0}, 0.62f, 0.17f);
    return s;
}

SdfShape Shield() {
    SdfShape s;
    s.Polygon({{-0.75f, 0.78f}, {0.0f, 0.95f}, {0.75f, 0.78f}, {0.70f, 0.0f}, {0.0f, -1.0f}, {-0.70f, 0.0f}});
    // The cut spans only x 0 to 0.5, so the right half becomes hollow inside a rim and the left
    // half stays solid.
    s.Polygon({{0.0f, 0.72f}, {0.5f, 0.6f}, {0.46f, 0.02f}, {0.0f, -0.7f}}, J::Cut);
    return s;
}

SdfShape Eye() {
    SdfShape s;
    // The overlap of two large circles is a lens. It reaches 1.15 - 0.72 = 0.43 up and down, and
    // about 0.9 to each side.
    s.Circle({0, -0.72f}, 1.15f).Circle({0, 0.72f}, 1.15f, J::Clip);
    // The hole of 0.40 stays just inside the lens height of 0.43. The pupil has to come after the
    // cut or it would be removed too.
    s.Circle({0, 0}, 0.40f, J::Cut).Circle({0, 0}, 0.22f);
    return s;
}

SdfShape Skull() {
    SdfShape s;
    s.Circle({0, 0.2f}, 0.72f).Box({0, -0.52f}, {0.42f, 0.32f}, 0.1f);
    s.Circle({-0.3f, 0.12f}, 0.2f, J::Cut).Circle({0.3f, 0.12f}, 0.2f, J::Cut);
    s.Polygon({{0.0f, -0.08f}, {0.1f, -0.28f}, {-0.1f, -0.28f}}, J::Cut);
    // The jaw box ends at y -0.84 and these cuts run to -0.9, so the gaps between the teeth are
    // open at the bottom.
    s.Segment({-0.14f, -0.62f}, {-0.14f, -0.9f}, 0.05f, J::Cut).Segment({0.14f, -0.62f}, {0.14f, -0.9f}, 0.05f, J::Cut);
    return s;
}

SdfShape Leaf() {
    SdfShape s;
    // Both circles pass through (0.55, 0.55) and (-0.55, -0.55), which become the tips of the
    // diagonal lens.
    s.Circle({0.55f, -0.55f}, 1.1f).Circle({-0.55f, 0.55f}, 1.1f, J::Clip);
    s.Segment({-0.5f, -0.5f}, {0.42f, 0.42f}, 0.035f, J::Cut);
    // The stem lies mostly outside the lens, so it must be added after the Clip, and after the
    // vein's cut so that it stays whole.
    s.Segment({-0.5f, -0.5f}, {-0.85f, -0.85f}, 0.07f);
    return s;
}

SdfShape Spiral() {
    SdfShape s;
    Vector2 prev{0.06f, 0};
    for (int i = 1; i <= 64; ++i) {
        // 64 short chords cover 2.4 turns. The radius grows by about 0.36 per turn while the
        // stroke is 0.17 wide, which leaves a gap between the windings.
        const float t = static_cast<float>(i) / 64.0f * 2.4f * 2.0f * kPi;
        const float r = 0.06f + 0.058f * t;
        const Vector2 p{std::cos(t) * r, std::sin(t) * r};
        s.Segment(prev, p, 0.085f);
        prev = p;
    }
    return s;
}

SdfShape Flame() {
    SdfShape s;
    // The triangle's tip forms the top of the flame and the circle its round base; the next
    // polygon adds a small tongue on the right.
    s.Circle({0, -0.38f}, 0.56f).Polygon({{-0.54f, -0.22f}, {0.54f, -0.22f}, {0.08f, 1.0f}});
    s.Polygon({{0.3f, -0.05f}, {0.66f, 0.5f}, {0.52f, -0.35f}});
    // The inner hollow repeats the outer form, circle plus triangle, at a smaller size. Two cuts
    // in a row remove the union of both.
    s.Circle({0, -0.5f}, 0.22f, J::Cut).Polygon({{-0.21f, -0.45f}, {0.21f, -0.45f}, {0.02f, 0.18f}}, J::Cut);
    return s;
}

SdfShape Drop() {
    SdfShape s;
    // The triangle's lower corners are about 0.594 from the circle's centre, just inside its
    // radius of 0.6, so no corner sticks out where the two meet.
    s.Circle({0, -0.3f}, 0.6f).Polygon({{-0.5f, 0.02f}, {0.5f, 0.02f}, {0.0f, 1.0f}});
    return s;
}

SdfShape Star() {
    SdfShape s;
    s.Polygon(StarPoints(5, 0.98f, 0.42f));
    return s;
}

SdfShape Burst() {
    SdfShape s;
    s.Polygon(StarPoints(8, 0.98f, 0.45f));
    return s;
}

SdfShape Heart() {
    SdfShape s;
    // The lobes cross at x 0 near y 0.52, which makes the notch. The triangle's upper corners lie
    // just inside the circles, about 0.427 from their centres against a radius of 0.43.
    s.Circle({-0.36f, 0.28f}, 0.43f)
        .Circle({0.36f, 0.28f}, 0.43f)
        .Polygon({{-0.77f, 0.16f}, {0.77f, 0.16f}, {0.0f, -0.88f}});
    return s;
}

SdfShape Plus() {
    SdfShape s;
    s.Box({0, 0}, {0.22f, 0.8f}, 0.06f).Box({0, 0}, {0.8f, 0.22f}, 0.06f);
    return s;
}

SdfShape Orb() {
    SdfShape s;
    // The highlight is cut before the ring is added, so it can only affect the ball.
    s.Circle({0, 0}, 0.5f).Circle({-0.17f, 0.17f}, 0.12f, J::Cut).Ring({0, 0}, 0.82f, 0.06f);
    return s;
}

SdfShape Snowflake() {
    SdfShape s;
    for (int arm = 0; arm < 6; ++arm) {
        // Arms are 60 degrees apart, the first one pointing up.
        const float a = static_cast<float>(arm) * kPi / 3 + kPi / 2;
        const Vector2 dir{std::cos(a), std::sin(a)};
        s.Segment({0, 0}, dir * 0.92f, 0.075f);
        const Vector2 base = dir * 0.55f;
        // Each arm gets two branches that start at 0.55 along it and lean 0.8 radians, about 46
        // degrees, to either side of its direction.
        for (float side : {-0.8f, 0.8f}) {
            const Vector2 branch{std::cos(a + side), std::sin(a + side)};
            s.Segment(base, base + branch * 0.3f, 0.06f);
        }
    }
    return s;
}

SdfShape Meteor() {
    SdfShape s;
    // The tail's two near corners are about 0.41 from the circle's centre, inside its radius of
    // 0.42, so the tail widens out of the ball without a step.
    s.Circle({-0.35f, -0.35f}, 0.42f).Polygon({{-0.64f, -0.06f}, {0.92f, 0.92f}, {-0.06f, -0.64f}});
    s.Circle({-0.42f, -0.28f}, 0.12f, J::Cut);
    return s;
}

SdfShape Wind() {
    SdfShape s;
    // The arc begins at -90 degrees, which is (0.25, 0.42), exactly where the line ends, and curls
    // upward through 270 degrees.
    s.Segment({-0.85f, 0.42f}, {0.25f, 0.42f}, 0.08f).Arc({0.25f, 0.62f}, 0.2f, -kPi / 2, kPi, 0.08f);
    // Here the arc's last angle, 90 degrees, meets the line's end at (0.55, 0), so the curl hangs
    // below the line.
    s.Segment({-0.85f, 0.0f}, {0.55f, 0.0f}, 0.08f).Arc({0.55f, -0.2f}, 0.2f, -kPi, kPi / 2, 0.08f);
    s.Segment({-0.6f, -0.42f}, {0.15f, -0.42f}, 0.08f);
    return s;
}

SdfShape Chevrons() {
    SdfShape s;
    Polyline(s, {{-0.72f, 0.62f}, {-0.1f, 0.0f}, {-0.72f, -0.62f}}, 0.12f);
    // The same chevron moved 0.77 to the right.
    Polyline(s, {{0.05f, 0.62f}, {0.67f, 0.0f}, {0.05f, -0.62f}}, 0.12f);
    return s;
}

SdfShape Sun() {
    SdfShape s;
    s.Circle({0, 0}, 0.42f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const Vector2 d{std::cos(a), std::sin(a)};
        // The rays' round ends start at 0.53, so a gap of 0.11 separates them from the disc.
        s.Segment(d * 0.6f, d * 0.92f, 0.07f);
    }
    return s;
}

SdfShape Chain() {
    SdfShape s;
    // The centres are about 0.85 apart and each ring reaches out to 0.5, so the rings overlap. As
    // a union they merge where they cross, with neither in front.
    s.Ring({-0.3f, -0.3f}, 0.4f, 0.1f).Ring({0.3f, 0.3f}, 0.4f, 0.1f);
    return s;
}

SdfShape Crown() {
    SdfShape s;
    s.Polygon({{-0.85f, -0.55f},
               {0.85f, -0.55f},
               {0.85f, 0.42f},
               {0.45f, 0.0f},
               {0.0f, 0.68f},
               {-0.45f, 0.0f},
               {-0.85f, 0.42f}});
    s.Circle({-0.85f, 0.5f}, 0.11f).Circle({0.0f, 0.76f}, 0.11f).Circle({0.85f, 0.5f}, 0.11f);
    // The band's top edge is at y -0.63, which leaves a gap of 0.08 below the body.
    s.Box({0, -0.72f}, {0.85f, 0.09f});
    return s;
}

SdfShape Sword() {
    SdfShape blade;
    blade.Polygon({{-0.1f, -0.32f}, {0.1f, -0.32f}, {0.1f, 0.7f}, {0.0f, 0.95f}, {-0.1f, 0.7f}});
    blade.Box({0, -0.38f}, {0.36f, 0.06f}).Box({0, -0.64f}, {0.06f, 0.22f}).Circle({0, -0.9f}, 0.09f);
    // Drawn upright for simple coordinates, then turned 45 degrees clockwise so that the tip
    // points to the upper right.
    return blade.Transformed({0, 0}, 0.95f, -kPi / 4);
}

SdfShape CrossedSwords() {
    SdfShape s = Sword();
    // A further quarter turn counter-clockwise sends the second tip to the upper left.
    for (auto& p : Sword().Transformed({0, 0}, 1.0f, kPi / 2).parts) s.parts.push_back(p);
    return s;
}

SdfShape Lock() {
    SdfShape s;
    // The half circle ends at (0.36, 0.2) and (-0.36, 0.2), where the straight legs take over.
    // They run down to y 0, below the body's top edge at 0.1, so no gap shows.
    s.Arc({0, 0.2f}, 0.36f, 0.0f, kPi, 0.1f)
        .Segment({-0.36f, 0.2f}, {-0.36f, 0.0f}, 0.1f)
        .Segment({0.36f, 0.2f}, {0.36f, 0.0f}, 0.1f);
    s.Box({0, -0.35f}, {0.6f, 0.45f}, 0.1f);
    s.Circle({0, -0.22f}, 0.11f, J::Cut).Box({0, -0.44f}, {0.05f, 0.16f}, 0.0f, J::Cut);
    return s;
}

SdfShape Check() {
    SdfShape s;
    Polyline(s, {{-0.68f, 0.02f}, {-0.2f, -0.5f}, {0.72f, 0.56f}}, 0.13f);
    return s;
}

SdfShape Close() {
    SdfShape s;
    s.Segment({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.13f).Segment({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.13f);
    return s;
}

SdfShape Potion() {
    SdfShape s;
    // Bulb, neck and lip overlap: the neck starts at y 0.06 under the bulb's top at 0.21, and the
    // lip starts at 0.66 under the neck's end at 0.70.
    s.Circle({0, -0.35f}, 0.56f).Box({0, 0.38f}, {0.2f, 0.32f}).Box({0, 0.74f}, {0.3f, 0.08f}, 0.04f);
    s.Circle({-0.2f, -0.2f}, 0.1f, J::Cut);
    return s;
}

SdfShape Totem() {
    SdfShape s;
    // The upper block ends at y 0.06 and the lower one begins at 0.01, so a thin gap divides them.
    s.Box({0, 0.42f}, {0.42f, 0.36f}, 0.08f).Box({0, -0.45f}, {0.34f, 0.46f}, 0.08f);
    s.Polygon({{-0.42f, 0.6f}, {-0.85f, 0.75f}, {-0.42f, 0.2f}})
        .Polygon({{0.42f, 0.6f}, {0.85f, 0.75f}, {0.42f, 0.2f}});
    s.Circle({-0.17f, 0.48f}, 0.09f, J::Cut)
        .Circle({0.17f, 0.48f}, 0.09f, J::Cut)
        .Box({0, 0.25f}, {0.2f, 0.05f}, 0.0f, J::Cut);
    s.Box({0, -0.35f}, {0.2f, 0.06f}, 0.0f, J::Cut);
    return s;
}

SdfShape Barrier() {
    SdfShape s;
    // Order makes the pattern: the cut turns the first hexagon into a rim, then the small one is
    // added back in the middle.
    s.Polygon(Hexagon(0.95f)).Polygon(Hexagon(0.7f), J::Cut).Polygon(Hexagon(0.4f));
    return s;
}

SdfShape Missiles() {
    SdfShape s;
    // The balls shrink from the upper right to the lower left: 0.24, 0.19, 0.14.
    s.Circle({0.5f, 0.5f}, 0.24f).Circle({-0.02f, 0.02f}, 0.19f).Circle({-0.5f, -0.5f}, 0.14f);
    s.Segment({0.5f, 0.5f}, {0.1f, 0.62f}, 0.05f).Segment({0.0f, 0.0f}, {-0.32f, 0.1f}, 0.04f);
    return s;
}

SdfShape Sheep() {
    SdfShape s;
    s.Circle({-0.35f, 0.05f}, 0.34f)
        .Circle({0.05f, 0.2f}, 0.36f)
        .Circle({0.3f, -0.05f}, 0.32f)
        .Circle({-0.05f, -0.15f}, 0.34f);
    s.Circle({0.72f, 0.18f}, 0.22f);
    s.Segment({-0.3f, -0.35f}, {-0.3f, -0.78f}, 0.07f).Segment({0.25f, -0.35f}, {0.25f, -0.78f}, 0.07f);
    return s;
}

SdfShape Rune() {
    SdfShape s;
    s.Ring({0, 0}, 0.7f, 0.08f).Circle({0, 0}, 0.18f);
    // The bars run from 0.95 in to 0.35, crossing the ring at 0.7 and stopping short of the centre
    // dot.
    s.Segment({0, 0.95f}, {0, 0.35f}, 0.06f).Segment({0, -0.95f}, {0, -0.35f}, 0.06f);
    s.Segment({0.95f, 0}, {0.35f, 0}, 0.06f).Segment({-0.95f, 0}, {-0.35f, 0}, 0.06f);
    return s;
}

SdfShape Mute() {
    SdfShape s;
    // The slash ends about 0.735 from the centre, within the ring's stroke of 0.62 to 0.82, so it
    // joins the ring without poking out.
    s.Ring({0, 0}, 0.72f, 0.1f).Segment({-0.52f, 0.52f}, {0.52f, -0.52f}, 0.1f);
    s.Box({0, -0.02f}, {0.3f, 0.07f}, 0.05f);
    return s;
}

SdfShape Waves() {
    SdfShape s;
    s.Circle({0, 0}, 0.2f).Ring({0, 0}, 0.52f, 0.08f).Ring({0, 0}, 0.85f, 0.07f);
    return s;
}

SdfShape ArrowUp() {
    SdfShape s;
    s.Polygon({{0.0f, 0.95f},
               {0.62f, 0.2f},
               {0.22f, 0.2f},
               {0.22f, -0.85f},
               {-0.22f, -0.85f},
               {-0.22f, 0.2f},
               {-0.62f, 0.2f}});
    return s;
}

SdfShape ArrowLeft() {
    SdfShape s = ArrowUp();
    // A quarter turn counter-clockwise carries the tip from (0, 0.95) to (-0.95, 0).
    return s.Transformed({0, 0}, 1.0f, kPi / 2);
}

SdfShape Hat() {
    SdfShape s;
    s.Polygon({{-0.52f, -0.42f}, {0.52f, -0.42f}, {0.2f, 0.5f}, {0.45f, 0.95f}, {-0.05f, 0.62f}});
    s.Box({0, -0.55f}, {0.9f, 0.12f}, 0.1f);
    s.Polygon(StarPoints(5, 0.18f, 0.08f), J::Cut);
    return s;
}

SdfShape Mask() {
    SdfShape s;
    s.Circle({0, -0.1f}, 0.55f);
    s.Polygon({{-0.4f, 0.25f}, {-0.95f, 0.95f}, {-0.2f, 0.45f}})
        .Polygon({{0.4f, 0.25f}, {0.95f, 0.95f}, {0.2f, 0.45f}});
    s.Circle({-0.2f, -0.02f}, 0.11f, J::Cut)
        .Circle({0.2f, -0.02f}, 0.11f, J::Cut)
        .Box({0, -0.35f}, {0.22f, 0.05f}, 0.0f, J::Cut);
    return s;
}

SdfShape Halo() {
    SdfShape s;
    // An Arc of a full turn gives the same part as Ring.
    s.Arc({0, 0.62f}, 0.5f, 0.0f, 2 * kPi, 0.08f).Circle({0, -0.05f}, 0.36f);
    s.Polygon({{-0.7f, -1.0f}, {0.7f, -1.0f}, {0.35f, -0.35f}, {-0.35f, -0.35f}});
    return s;
}

SdfShape Hood() {
    SdfShape s;
    s.Polygon({{0.0f, 0.95f}, {0.72f, 0.1f}, {0.6f, -0.9f}, {-0.6f, -0.9f}, {-0.72f, 0.1f}});
    s.Circle({0, -0.05f}, 0.38f, J::Cut);
    // The eyes lie inside the hole, so they come after the cut.
    s.Circle({-0.14f, -0.05f}, 0.07f).Circle({0.14f, -0.05f}, 0.07f);
    return s;
}

SdfShape TwinOrbs() {
    SdfShape s;
    s.Circle({0, 0}, 0.34f).Circle({0.68f, 0.38f}, 0.17f).Circle({-0.68f, -0.38f}, 0.17f);
    // The second arc is the first one moved on by half a turn: 0.7 + 3.14 = 3.84 and 2.4 + 3.14 =
    // 5.54. Each starts at the edge of one small ball and stops before the other.
    s.Arc({0, 0}, 0.78f, 0.7f, 2.4f, 0.04f).Arc({0, 0}, 0.78f, 3.84f, 5.54f, 0.04f);
    return s;
}

SdfShape Flag() {
    SdfShape s;
    s.Segment({-0.55f, -0.95f}, {-0.55f, 0.9f}, 0.07f);
    s.Polygon({{-0.5f, 0.9f}, {0.75f, 0.6f}, {-0.5f, 0.2f}});
    return s;
}

SdfShape Target() {
    SdfShape s;
    s.Ring({0, 0}, 0.8f, 0.1f).Ring({0, 0}, 0.48f, 0.1f).Circle({0, 0}, 0.18f);
    return s;
}

SdfShape Fist() {
    SdfShape s;
    s.Box({0, -0.1f}, {0.55f, 0.5f}, 0.2f);
    // With their round ends these cuts reach y 0.41, past the box's top at 0.4, so the finger gaps
    // are open at the top.
    s.Segment({-0.28f, 0.38f}, {-0.28f, 0.05f}, 0.03f, J::Cut).Segment({0.0f, 0.38f}, {0.0f, 0.05f}, 0.03f, J::Cut);
    s.Segment({0.28f, 0.38f}, {0.28f, 0.05f}, 0.03f, J::Cut);
    s.Box({-0.05f, -0.25f}, {0.45f, 0.04f}, 0.0f, J::Cut);
    return s;
}

SdfShape Speaker() {
    SdfShape s;
    s.Polygon({{-0.8f, 0.28f}, {-0.4f, 0.28f}, {0.08f, 0.72f}, {0.08f, -0.72f}, {-0.4f, -0.28f}, {-0.8f, -0.28f}});
    // Both arcs span about 46 degrees above and below the right-hand direction.
    s.Arc({0.1f, 0}, 0.4f, -0.8f, 0.8f, 0.07f).Arc({0.1f, 0}, 0.72f, -0.8f, 0.8f, 0.07f);
    return s;
}

SdfShape Note() {
    SdfShape s;
    s.Circle({-0.3f, -0.55f}, 0.3f).Segment({-0.04f, -0.55f}, {-0.04f, 0.85f}, 0.07f);
    s.Polygon({{-0.04f, 0.85f}, {0.6f, 0.5f}, {0.6f, 0.22f}, {-0.04f, 0.5f}});
    return s;
}

SdfShape Gear() {
    SdfShape s;
    s.Circle({0, 0}, 0.62f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const Vector2 d{std::cos(a), std::sin(a)};
        // Teeth start inside the disc and their round ends reach exactly 1.0, the edge of the
        // frame.
        s.Segment(d * 0.5f, d * 0.86f, 0.14f);
    }
    // The hole's radius of 0.26 stays clear of the teeth, whose inner ends reach in to 0.36.
    s.Circle({0, 0}, 0.26f, J::Cut);
    return s;
}

SdfShape Person() {
    SdfShape s;
    // The cutting box has its top edge at -1.2 + 0.45 = -0.75, the centre of the lower circle, so
    // only the upper half of that circle remains as shoulders.
    s.Circle({0, 0.42f}, 0.34f).Circle({0, -0.75f}, 0.62f).Box({0, -1.2f}, {1.0f, 0.45f}, 0.0f, J::Cut);
    return s;
}

SdfShape Info() {
    SdfShape s;
    s.Circle({0, 0.62f}, 0.14f).Box({0, -0.2f}, {0.13f, 0.5f}, 0.05f);
    return s;
}

SdfShape Play() {
    SdfShape s;
    s.Polygon({{-0.45f, 0.7f}, {0.7f, 0.0f}, {-0.45f, -0.7f}});
    return s;
}

SdfShape Hourglass() {
    SdfShape s;
    s.Polygon({{-0.55f, 0.8f}, {0.55f, 0.8f}, {0.08f, 0.0f}, {0.55f, -0.8f}, {-0.55f, -0.8f}, {-0.08f, 0.0f}});
    // The caps begin at 0.78 and the glass ends at 0.8, so they overlap slightly and no seam
    // shows.
    s.Box({0, 0.85f}, {0.65f, 0.07f}).Box({0, -0.85f}, {0.65f, 0.07f});
    return s;
}

SdfShape Coin() {
    SdfShape s;
    s.Circle({0, 0}, 0.8f).Ring({0, 0}, 0.56f, 0.05f, J::Cut);
    return s;
}

SdfShape Gem() {
    SdfShape s;
    s.Polygon({{-0.7f, 0.35f}, {-0.35f, 0.75f}, {0.35f, 0.75f}, {0.7f, 0.35f}, {0.0f, -0.85f}});
    s.Segment({-0.7f, 0.35f}, {0.7f, 0.35f}, 0.03f, J::Cut);
    return s;
}

SdfShape Book() {
    SdfShape s;
    s.Box({-0.42f, 0}, {0.4f, 0.62f}, 0.05f).Box({0.42f, 0}, {0.4f, 0.62f}, 0.05f);
    // The pages are 0.04 apart at the spine; this cut widens the gap to 0.08.
    s.Segment({0, 0.65f}, {0, -0.65f}, 0.04f, J::Cut);
    return s;
}

using Builder = SdfShape (*)();
// A new builder can be reached only through a row here. The names are string literals, so views of
// them stay valid for the whole run.
const std::pair<std::string_view, Builder> kGlyphs[] = {
    {"bolt", Bolt},
    {"shard", Shard},
    {"ring", Ring},
    {"shield", Shield},
    {"eye", Eye},
    {"skull", Skull},
    {"leaf", Leaf},
    {"spiral", Spiral},
    {"flame", Flame},
    {"drop", Drop},
    {"star", Star},
    {"burst", Burst},
    {"heart", Heart},
    {"plus", Plus},
    {"orb", Orb},
    {"snowflake", Snowflake},
    {"meteor", Meteor},
    {"wind", Wind},
    {"chevrons", Chevrons},
    {"sun", Sun},
    {"chain", Chain},
    {"crown", Crown},
    {"sword", Sword},
    {"swords", CrossedSwords},
    {"lock", Lock},
    {"check", Check},
    {"close", Close},
    {"potion", Potion},
    {"totem", Totem},
    {"barrier", Barrier},
    {"missiles", Missiles},
    {"sheep", Sheep},
    {"rune", Rune},
    {"mute", Mute},
    {"waves", Waves},
    {"arrow_up", ArrowUp},
    {"arrow_left", ArrowLeft},
    {"hat", Hat},
    {"mask", Mask},
    {"halo", Halo},
    {"hood", Hood},
    {"twin_orbs", TwinOrbs},
    {"flag", Flag},
    {"target", Target},
    {"fist", Fist},
    {"speaker", Speaker},
    {"note", Note},
    {"gear", Gear},
    {"person", Person},
    {"info", Info},
    {"play", Play},
    {"hourglass", Hourglass},
    {"coin", Coin},
    {"gem", Gem},
    {"book", Book},
};

}  // namespace

// The match is exact, including case. On a miss, out is left as it was.
bool BuildGlyph(std::string_view name, SdfShape& out) {
    for (const auto& [glyphName, build] : kGlyphs)
        if (glyphName == name) {
            out = build();
            return true;
        }
    return false;
}

std::vector<std::string_view> GlyphNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : kGlyphs) names.push_back(entry.first);
    return names;
}

}  // namespace vornith::engine::sdl
