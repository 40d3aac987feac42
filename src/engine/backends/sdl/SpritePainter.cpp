/*
 * Describes shapes as signed distances, negative inside, and paints them into a float pixel
 * buffer. The SdfShape methods append parts, and Distance folds those parts in order into one
 * value for a point. SpritePainter asks for that distance at each pixel centre, turns it into
 * coverage and blends the paint over what is already there, so later fills lie on top. The buffer
 * holds premultiplied colour throughout, which lets Premultiplied simply round it to bytes.
 */
#include "engine/backends/sdl/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornith::engine::sdl {

namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = Vector2::Dot(ba, ba);
    // Clamping the projection makes points beyond an end measure to that end, which gives round
    // caps. A segment of zero length counts as a point.
    const float h = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h);
}

// Takes the smallest squared distance to an edge and flips the sign at each edge crossed, so
// concave outlines and either winding work. Neighbouring points must differ, the last and first
// included, because the squared edge length is a divisor.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    // The largest float means far outside: such a part adds nothing and cuts nothing, but as a
    // Clip it empties the shape.
    if (v.size() < 3) return std::numeric_limits<float>::max();
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // One end is compared with >= and the other with <, so a point level with a shared corner
        // does not count that corner twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float ArcDistance(Vector2 p, const SdfPart& part) {
    const Vector2 q = p - part.a;
    float angle = std::atan2(q.y, q.x);
    const float span = part.to - part.from;
    // Measures the angle from the arc's start, wrapped to a positive turn. For an arc from -90 to
    // 180 degrees, a point at 90 gives 180, within the span of 270; a point at -100 gives 350,
    // outside it.
    float rel = std::fmod(angle - part.from, 2.0f * Mathf::PI);
    if (rel < 0) rel += 2.0f * Mathf::PI;
    if (rel <= span) return std::fabs(Length(q) - part.radius) - part.thickness;
    // Outside the span the nearest point is one of the two ends, which gives the stroke round
    // caps. A full ring does not get here.
    const Vector2 e0 = part.a + Vector2{std::cos(part.from), std::sin(part.from)} * part.radius;
    const Vector2 e1 = part.a + Vector2{std::cos(part.to), std::sin(part.to)} * part.radius;
    return std::min(Length(p - e0), Length(p - e1)) - part.thickness;
}

float PartDistance(const SdfPart& part, Vector2 p) {
    switch (part.kind) {
        case SdfPart::Kind::Circle: return Length(p - part.a) - part.radius;
        case SdfPart::Kind::Box: {
            const Vector2 d = p - part.a;
            // Measures from a core box shrunk by the corner radius; subtracting the radius at the
            // end grows it back with round corners. With half size (0.4, 0.1), no radius and an
            // offset of (0.5, 0), q is (0.1, -0.1) and the distance 0.1.
            const Vector2 q{std::fabs(d.x) - part.b.x + part.radius, std::fabs(d.y) - part.b.y + part.radius};
            const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - part.radius;
        }
        case SdfPart::Kind::Polygon: return PolygonDistance(p, part.points);
        case SdfPart::Kind::Segment: return SegmentDistance(p, part.a, part.b) - part.radius;
        case SdfPart::Kind::Arc: return ArcDistance(p, part);
    }
    return std::numeric_limits<float>::max();
}

// Frame-space bounds of the parts that add area.
bool AddedBounds(const SdfShape& shape, Vector2& lo, Vector2& hi) {
    bool any = false;
    lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // Starting inside out makes the first grow set both corners.
    hi = {-lo.x, -lo.y};
    const auto grow = [&](Vector2 a, Vector2 b) {
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        any = true;
    };
    for (const SdfPart& part : shape.parts) {
        // Cut and Clip can only shrink a shape, so leaving them out keeps the bounds large enough.
        if (part.join != SdfPart::Join::Add) continue;
        switch (part.kind) {
            case SdfPart::Kind::Circle:
                grow(part.a - Vector2{part.radius, part.radius}, part.a + Vector2{part.radius, part.radius});
                break;
            case SdfPart::Kind::Box: grow(part.a - part.b, part.a + part.b); break;
            case SdfPart::Kind::Polygon:
                for (const Vector2& v : part.points) grow(v, v);
                break;
            case SdfPart::Kind::Segment: {
                const Vector2 r{part.radius, part.radius};
                grow(Vector2{std::min(part.a.x, part.b.x), std::min(part.a.y, part.b.y)} - r,
                     Vector2{std::max(part.a.x, part.b.x), std::max(part.a.y, part.b.y)} + r);
                break;
            }
            case SdfPart::Kind::Arc: {
                // Uses the full circle even for a short arc: larger than needed, but nothing is
                // lost.
                const float r = part.radius + part.thickness;
                grow(part.a - Vector2{r, r}, part.a + Vector2{r, r});
                break;
            }
        }
    }
    return any;
}

}  // namespace

SdfShape& SdfShape::Circle(Vector2 c, float r, SdfPart::Join j) {
    SdfPart& p = parts.emplace_back();
    p.kind = SdfPart::Kind::Circle;
    p.join = j;
    p.a = c;
    p.radius = r;
    return *this;
}

SdfShape& SdfShape::Box(Vector2 c, Vector2 half, float cornerRadius, SdfPart::Join j) {
    SdfPart& p = parts.emplace_back();
    p.kind = SdfPart::Kind::Box;
    p.join = j;
    p.a = c;
    p.b = half;
    // A corner radius larger than a half side would make the core box negative, so {0.3, 0.07}
    // with radius 0.1 gets 0.07.
    p.radius = std::min({cornerRadius, half.x, half.y});
    return *this;
}

SdfShape& SdfShape::Polygon(std::vector<Vector2> points, SdfPart::Join j) {
    SdfPart& p = parts.emplace_back();
    p.kind = SdfPart::Kind::Polygon;
    p.join = j;
    p.points = std::move(points);
    return *this;
}

SdfShape& SdfShape::Segment(Vector2 a, Vector2 b, float halfThickness, SdfPart::Join j) {
    SdfPart& p = parts.emplace_back();
    p.kind = SdfPart::Kind::Segment;
    p.join = j;
    p.a = a;
    p.b = b;
    p.radius = halfThickness;
    return *this;
}

SdfShape& SdfShape::Arc(Vector2 c, float r, float fromRad, float toRad, float halfThickness, SdfPart::Join j) {
    SdfPart& p = parts.emplace_back();
    p.kind = SdfPart::Kind::Arc;
    p.join = j;
    p.a = c;
    p.radius = r;
    p.from = fromRad;
    p.to = toRad;
    p.thickness = halfThickness;
    return *this;
}

SdfShape& SdfShape::Ring(Vector2 c, float r, float halfThickness, SdfPart::Join j) {
    return Arc(c, r, 0.0f, 2.0f * Mathf::PI, halfThickness, j);
}

// Turns about the origin, then scales, then shifts. With a quarter turn, scale 2 and offset (0,
// 1), the point (1, 0) becomes (0, 1), then (0, 2), then (0, 3). The original shape is unchanged.
SdfShape SdfShape::Transformed(Vector2 offset, float scale, float turn) const {
    const float cs = std::cos(turn), sn = std::sin(turn);
    const auto move = [&](Vector2 v) { return Vector2{v.x * cs - v.y * sn, v.x * sn + v.y * cs} * scale + offset; };
    SdfShape out;
    for (SdfPart part : parts) {
        // A Box part has no angle of its own, so a turned one becomes a polygon of its four
        // corners, which are then moved with the other points. Rounded corners become square.
        if (part.kind == SdfPart::Kind::Box && turn != 0.0f) {
            const Vector2 c = part.a, h = part.b;
            part.kind = SdfPart::Kind::Polygon;
            part.points = {c + Vector2{-h.x, -h.y}, c + Vector2{h.x, -h.y}, c + Vector2{h.x, h.y},
                           c + Vector2{-h.x, h.y}};
        }
        part.a = move(part.a);
        // b is a position for a Segment but a half size for a Box, which must not be shifted.
        if (part.kind == SdfPart::Kind::Segment)
            part.b = move(part.b);
        else
            part.b = part.b * scale;
        for (Vector2& v : part.points) v = move(v);
        part.radius *= scale;
        part.thickness *= scale;
        // Both ends move by the same turn, so an arc keeps its span.
        part.from += turn;
        part.to += turn;
        out.parts.push_back(std::move(part));
    }
    return out;
}

float SdfShape::Distance(Vector2 p) const {
    // Begins as an empty shape, so a Cut or Clip placed before the first Add has no effect.
    float d = std::numeric_limits<float>::max();
    for (const SdfPart& part : parts) {
        const float di = PartDistance(part, p);
        switch (part.join) {
            case SdfPart::Join::Add: d = std::min(d, di); break;
            // Negating the part's distance swaps its inside and outside; the larger value then
            // keeps only what lies outside the part.
            case SdfPart::Join::Cut: d = std::max(d, -di); break;
            case SdfPart::Join::Clip: d = std::max(d, di); break;
        }
    }
    return d;
}

// Sizes below 1 become 1, which avoids dividing by zero. The shorter side spans -1 to 1 and the
// longer one goes beyond: at 128 by 64 a pixel is 1/32 unit and x runs from -2 to 2.
SpritePainter::SpritePainter(int width, int height)
    : m_iWidth(std::max(width, 1)),
      m_iHeight(std::max(height, 1)),
      m_fUnitsPerPixel(2.0f / static_cast<float>(std::min(m_iWidth, m_iHeight))),
      m_kPixels(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight), Color::clear()) {}

Vector2 SpritePainter::ToFrame(float px, float py) const {
    // Rows count downward but the frame's y points up, hence the swapped subtraction. In a 64 by
    // 64 picture the first pixel's centre (0.5, 0.5) maps to about (-0.98, 0.98).
    return {(px - static_cast<float>(m_iWidth) * 0.5f) * m_fUnitsPerPixel,
            (static_cast<float>(m_iHeight) * 0.5f - py) * m_fUnitsPerPixel};
}

void SpritePainter::Fill(const SdfShape& shape, const Paint& paint) { Cover(shape, paint, 0.0f); }

void SpritePainter::FillSoft(const SdfShape& shape, const Paint& paint, float feather) { Cover(shape, paint, feather); }

void SpritePainter::Cover(const SdfShape& shape, const Paint& paint, float feather) {
    Vector2 lo, hi;
    if (!AddedBounds(shape, lo, hi)) return;
    // Coverage reaches half a pixel outside the outline, so the painted area needs some room
    // around the bounds.
    const float margin = 2.0f * m_fUnitsPerPixel;
    // Reverses ToFrame to get pixel limits, held within the picture so the loops cannot index
    // outside the buffer.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - margin) / m_fUnitsPerPixel + m_iWidth * 0.5f)));
    const int x1 =
        std::min(m_iWidth, static_cast<int>(std::ceil((hi.x + margin) / m_fUnitsPerPixel + m_iWidth * 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(m_iHeight * 0.5f - (hi.y + margin) / m_fUnitsPerPixel)));
    const int y1 =
        std::min(m_iHeight, static_cast<int>(std::ceil(m_iHeight * 0.5f - (lo.y - margin) / m_fUnitsPerPixel)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vector2 p = ToFrame(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float d = shape.Distance(p);
            float coverage;
            if (feather > 0) {
                // The soft edge lies wholly inside the outline: nothing at the edge, full at a
                // depth of feather. A quarter of the way in, t is 0.25 and coverage about 0.16.
                const float t = Mathf::Clamp01(-d / feather);
                coverage = t * t * (3.0f - 2.0f * t);
            } else {
                // A ramp one pixel wide centred on the outline: half covered at distance 0, full
                // half a pixel inside.
                coverage = Mathf::Clamp01(0.5f - d / m_fUnitsPerPixel);
            }
            if (coverage <= 0) continue;
            // The gradient follows the frame, not the shape, so separate fills with one paint line
            // up. Radial runs from the centre to radius 1, the other from top to bottom: y 0.5
            // gives 0.25.
            const float t = paint.radial ? Mathf::Clamp01(Length(p)) : Mathf::Clamp01((1.0f - p.y) * 0.5f);
            const Color c = Color::Lerp(paint.from, paint.to, t);
            const float a = c.a * coverage;
            Color& dst = m_kPixels[static_cast<size_t>(y) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(x)];
            // The paint's colour is multiplied by its alpha here, while dst already is. White at
            // 0.5 over opaque black gives 0.5 grey with alpha 1.
            dst = {c.r * a + dst.r * (1 - a), c.g * a + dst.g * (1 - a), c.b * a + dst.b * (1 - a),
                   a + dst.a * (1 - a)};
        }
}

void SpritePainter::Greyscale() {
    for (Color& c : m_kPixels) {
        // The weights add up to 1 and the last factor darkens, so opaque white becomes 0.7.
        // Scaling premultiplied colour this way keeps it valid with alpha unchanged.
        const float grey = (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f) * 0.7f;
        c = {grey, grey, grey, c.a};
    }
}

RgbaImage SpritePainter::Premultiplied() const {
    RgbaImage image;
    image.width = m_iWidth;
    image.height = m_iHeight;
    image.pixels.resize(m_kPixels.size() * 4);
    // Clamps before rounding so the value fits a byte: 0.5 becomes 127.5 and rounds to 128.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < m_kPixels.size(); ++i) {
        image.pixels[i * 4 + 0] = byte(m_kPixels[i].r);
        image.pixels[i * 4 + 1] = byte(m_kPixels[i].g);
        image.pixels[i * 4 + 2] = byte(m_kPixels[i].b);
        image.pixels[i * 4 + 3] = byte(m_kPixels[i].a);
    }
    return image;
}

}  // namespace vornith::engine::sdl
