#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/backends/sdl/PngFile.h"

namespace vornith::engine::sdl {

// One piece of a shape described by its signed distance (negative inside). Coordinates are in the
// painter's frame: [-1, 1] on both axes, y up.
struct SdfPart {
    enum class Kind { Circle, Box, Polygon, Segment, Arc };
    // How the part joins the shape so far: Add = union, Cut = subtract, Clip = intersect.
    enum class Join { Add, Cut, Clip };
    Kind kind = Kind::Circle;
    Join join = Join::Add;
    Vector2 a;                    // centre (circle, box, arc) or segment start
    Vector2 b;                    // box half size or segment end
    float radius = 0;             // circle and arc radius, box corner radius, segment half thickness
    float thickness = 0;          // arc half thickness
    float from = 0, to = 0;       // arc angles in radians, counter-clockwise from +x
    std::vector<Vector2> points;  // polygon, any simple outline
};

struct SdfShape {
    std::vector<SdfPart> parts;

    SdfShape& Circle(Vector2 c, float r, SdfPart::Join j = SdfPart::Join::Add);
    SdfShape& Box(Vector2 c, Vector2 half, float cornerRadius = 0, SdfPart::Join j = SdfPart::Join::Add);
    SdfShape& Polygon(std::vector<Vector2> points, SdfPart::Join j = SdfPart::Join::Add);
    SdfShape& Segment(Vector2 a, Vector2 b, float halfThickness, SdfPart::Join j = SdfPart::Join::Add);
    SdfShape& Arc(Vector2 c, float r, float fromRad, float toRad, float halfThickness,
                  SdfPart::Join j = SdfPart::Join::Add);
    SdfShape& Ring(Vector2 c, float r, float halfThickness, SdfPart::Join j = SdfPart::Join::Add);
    // Every part moved, scaled about the origin, then turned (radians).
    SdfShape Transformed(Vector2 offset, float scale, float turn = 0) const;

    float Distance(Vector2 p) const;
};

// How a shape is coloured: a linear blend from `from` at the top to `to` at the bottom of the frame,
// or from the centre outwards when radial.
struct Paint {
    Color from = Color::white();
    Color to = Color::white();
    bool radial = false;
    static Paint Solid(Color c) { return {c, c, false}; }
    static Paint Vertical(Color top, Color bottom) { return {top, bottom, false}; }
    static Paint Radial(Color centre, Color edge) { return {centre, edge, true}; }
};

// Draws antialiased shapes into a premultiplied RGBA picture.
class SpritePainter {
public:
    SpritePainter(int width, int height);

    // The frame [-1, 1] spans the shorter side, centred.
    void Fill(const SdfShape& shape, const Paint& paint);
    // A soft edge instead of a crisp one: coverage falls off over `feather` frame units.
    void FillSoft(const SdfShape& shape, const Paint& paint, float feather);
    // Turns the picture grey and dim (locked items).
    void Greyscale();

    // 8-bit premultiplied RGBA, as the sprite atlas keeps it (filtering then leaves no dark fringes).
    RgbaImage Premultiplied() const;
    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }

private:
    void Cover(const SdfShape& shape, const Paint& paint, float feather);
    Vector2 ToFrame(float px, float py) const;

    int m_iWidth;
    int m_iHeight;
    float m_fUnitsPerPixel;
    std::vector<Color> m_kPixels;  // premultiplied
};

}  // namespace vornith::engine::sdl
