// Paints the desktop icon: a wizard's pointed hat under arcane sparks on a slate panel with a gold rim, the look of
// the game's own panels and skill icons.

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Width and height in pixels. The hat, glow and spark positions below are written for 256, so
// changing this alone would not scale them.
constexpr int SIDE = 256;
// 4 per axis makes 16 calls of Paint() for each pixel.
constexpr int SAMPLES = 4;  // per axis, for smooth edges

// Channels run from 0 to 1 and are not multiplied by alpha. The default value is fully
// transparent, which Paint() returns outside the panel.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

// Splits 0xRRGGBB into channels and makes it opaque: 0xd9a441 gives 217, 164 and 65, each divided
// by 255.
constexpr Colour Hex(uint32_t iRgb) {
    return {((iRgb >> 16) & 0xff) / 255.0f, ((iRgb >> 8) & 0xff) / 255.0f, (iRgb & 0xff) / 255.0f, 1.0f};
}

constexpr Colour PANEL_TOP = Hex(0x283044);
constexpr Colour PANEL_BOTTOM = Hex(0x161b25);
constexpr Colour GOLD = Hex(0xd9a441);
constexpr Colour ROBE_LIGHT = Hex(0x3656b8);
constexpr Colour ROBE_DARK = Hex(0x1c2d6a);
constexpr Colour TRIM = Hex(0xf2efe6);
constexpr Colour ARCANE = Hex(0xb36bff);
constexpr Colour ARCANE_ACCENT = Hex(0xf0d8ff);

// Linear blend, alpha included: 0 gives kFrom, 1 gives kTo. The amount is not clamped here, so
// callers keep it in range.
Colour Mix(Colour kFrom, Colour kTo, float fAmount) {
    return {kFrom.r + (kTo.r - kFrom.r) * fAmount, kFrom.g + (kTo.g - kFrom.g) * fAmount,
            kFrom.b + (kTo.b - kFrom.b) * fAmount, kFrom.a + (kTo.a - kFrom.a) * fAmount};
}

// Signed distance to a rounded square centred in the icon; negative inside.
float RoundedSquare(float fX, float fY, float fHalf, float fRadius) {
    // Distances beyond the inner square whose corners are the centres of the rounding arcs. With
    // half 124 and radius 44 that square reaches 80 from the middle.
    const float dx = std::fabs(fX - SIDE / 2.0f) - (fHalf - fRadius);
    const float dy = std::fabs(fY - SIDE / 2.0f) - (fHalf - fRadius);
    const float outside = std::hypot(std::fmax(dx, 0.0f), std::fmax(dy, 0.0f));
    // The middle term counts only when both distances are negative, deep inside. For the point
    // (128, 4), dx is -80 and dy 44, so the result is 44 + 0 - 44 = 0, right on the edge.
    return outside + std::fmin(std::fmax(dx, dy), 0.0f) - fRadius;
}

// The sign tells on which side of the line from A to B the point P lies; 0 means on the line.
float Cross(float fAx, float fAy, float fBx, float fBy, float fPx, float fPy) {
    return (fBx - fAx) * (fPy - fAy) - (fBy - fAy) * (fPx - fAx);
}

// The hat's cone: apex leaning right, base on the brim.
constexpr std::array<float, 6> CONE = {158, 34, 64, 182, 196, 182};

// Inside means on the same side of all three edges. Accepting both signs makes the order of the
// corners irrelevant, and points on an edge count as inside.
bool InCone(float fX, float fY) {
    const float a = Cross(CONE[0], CONE[1], CONE[2], CONE[3], fX, fY);
    const float b = Cross(CONE[2], CONE[3], CONE[4], CONE[5], fX, fY);
    const float c = Cross(CONE[4], CONE[5], CONE[0], CONE[1], fX, fY);
    return (a <= 0 && b <= 0 && c <= 0) || (a >= 0 && b >= 0 && c >= 0);
}

bool InEllipse(float fX, float fY, float fCx, float fCy, float fRx, float fRy) {
    // Dividing by the radii turns the ellipse into a unit circle, so neither radius may be 0.
    const float dx = (fX - fCx) / fRx;
    const float dy = (fY - fCy) / fRy;
    return dx * dx + dy * dy <= 1.0f;
}

// A four-pointed spark: thin along both axes, fat at the centre.
bool InSpark(float fX, float fY, float fCx, float fCy, float fSize) {
    const float dx = std::fabs(fX - fCx) / fSize;
    const float dy = std::fabs(fY - fCy) / fSize;
    // The square roots pull the sides inwards: the spark reaches fSize along an axis but only a
    // quarter of it on each axis along the diagonal, 6.5 for size 26.
    return std::sqrt(dx) + std::sqrt(dy) <= 1.0f;
}

// An opaque colour replaces what is below; otherwise its alpha sets the blend. Over an opaque
// colour the result stays opaque.
Colour Over(Colour kBelow, Colour kAbove) {
    return kAbove.a >= 1.0f ? kAbove : Mix(kBelow, {kAbove.r, kAbove.g, kAbove.b, 1}, kAbove.a);
}

// The colour of one point, painted back to front.
Colour Paint(float fX, float fY) {
    // Half of 124 leaves a margin of 4 pixels around the panel.
    const float edge = RoundedSquare(fX, fY, SIDE / 2.0f - 4, 44);
    if (edge > 0) return {};
    // The outer 9 pixels are the rim; further in, the panel darkens from top to bottom.
    Colour colour = edge > -9 ? GOLD : Mix(PANEL_TOP, PANEL_BOTTOM, fY / SIDE);
    if (edge <= -9) {
        // A soft arcane glow behind the hat's tip.
        const float glow = std::hypot(fX - 160, fY - 62) / 110.0f;
        // Fades with the square of the distance: 0.35 at the centre, 0.0875 at 55 pixels and
        // nothing at 110.
        if (glow < 1.0f) colour = Over(colour, {ARCANE.r, ARCANE.g, ARCANE.b, 0.35f * (1 - glow) * (1 - glow)});
    }
    // The brim comes before the cone, so the cone covers the part of it that it overlaps.
    if (InEllipse(fX, fY, 130, 186, 96, 20)) colour = Mix(ROBE_DARK, ROBE_LIGHT, 0.25f);
    if (InCone(fX, fY)) {
        // Lit from the upper left: lighter towards the cone's left edge.
        const float across = (fX - 64) / (196 - 64);
        colour = Mix(ROBE_LIGHT, ROBE_DARK, std::fmin(std::fmax(across, 0.0f), 1.0f));
        // The hat band, cut to the cone's width by the test around it.
        if (fY > 150 && fY < 166) colour = TRIM;
    }
    // Painted last, so the sparks lie over everything else; the first has a brighter core of size
    // 12.
    if (InSpark(fX, fY, 198, 52, 26) || InSpark(fX, fY, 62, 86, 16) || InSpark(fX, fY, 206, 132, 12)) {
        colour = InSpark(fX, fY, 198, 52, 12) ? ARCANE_ACCENT : Mix(ARCANE, ARCANE_ACCENT, 0.35f);
    }
    return colour;
}

// PNG stores its integers with the high byte first: 256 becomes 00 00 01 00.
void PutBigEndian(std::string& strOut, uint32_t iValue) {
    for (int shift = 24; shift >= 0; shift -= 8) strOut.push_back(static_cast<char>((iValue >> shift) & 0xff));
}

// Writes length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data, hence the joined body. szType must have four characters.
void PutChunk(std::string& strOut, const char* szType, const std::string& strData) {
    PutBigEndian(strOut, static_cast<uint32_t>(strData.size()));
    const std::string body = std::string(szType, 4) + strData;
    strOut += body;
    PutBigEndian(strOut, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornith-icon OUTPUT.png\n");
        return 2;
    }
    // Each row: filter byte 0, then RGBA.
    std::vector<uint8_t> raw;
    raw.reserve(SIDE * (1 + SIDE * 4));
    for (int y = 0; y < SIDE; ++y) {
        raw.push_back(0);
        for (int x = 0; x < SIDE; ++x) {
            Colour sum;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Samples sit in the middle of their cells, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const Colour c = Paint(x + (sx + 0.5f) / SAMPLES, y + (sy + 0.5f) / SAMPLES);
                    // Colours are weighted by alpha, so the black of transparent samples does not
                    // darken the edges.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const float coverage = sum.a / (SAMPLES * SAMPLES);
            // Undoes the weighting: with 8 of 16 samples gold, the colour stays full gold and
            // coverage is 0.5. A pixel without any coverage avoids the division by zero.
            const float unpremultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            for (float channel : {sum.r * unpremultiply, sum.g * unpremultiply, sum.b * unpremultiply, coverage}) {
                raw.push_back(static_cast<uint8_t>(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255)));
            }
        }
    }
    // Room for the worst case; compress2() then sets packedSize to the real size, to which the
    // string is cut.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), raw.size(), 9) != Z_OK) {
        std::fprintf(stderr, "vornith-icon: compression failed\n");
        return 1;
    }
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, SIDE);
    PutBigEndian(header, SIDE);
    // The explicit count is needed because the literal holds zero bytes, which would otherwise end
    // the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits per channel, RGBA, deflate, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    FILE* file = std::fopen(argv[1], "wb");
    // fclose() is checked as well, since buffered bytes may fail to reach the disk only then.
    if (!file || std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "vornith-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
