/*
 * Batches a frame of 2-D drawing into one vertex array and sends it to OpenGL in a single pass.
 * Init must succeed first; each frame then runs Begin, any number of draw calls, and End. The draw
 * calls only append triangles, with colour, clip rectangle and shape data copied into every
 * vertex, so clip changes need no GL state change. Each vertex also carries the index of its
 * shader program, and End draws each run of triangles sharing one. Submission order is kept, which
 * is what puts later items on top.
 */
#include "engine/backends/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/backends/sdl/GlyphAtlas.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::sdl {

namespace {

// These values serve both as MODE in the fragment shader and as the index of the unclipped
// program, so they must stay in step with MODES.
constexpr uint8_t MODE_SHAPE = 0;
constexpr uint8_t MODE_SPRITE = 1;
constexpr uint8_t MODE_GLYPH = 2;
constexpr float NO_CLIP = 1e9f;

// Every value is screen-linear and none is flat, even those a quad keeps the same at every corner: a software
// rasteriser then takes each quad as one rectangle, and the tiles it covers keep its fast path for flat frames.
const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aBorder;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec4 aMode;
uniform vec2 uScreen;
noperspective out vec2 vUV;
noperspective out vec4 vColor;
noperspective out vec4 vBorder;
noperspective out vec2 vLocal;
noperspective out vec4 vShape;
noperspective out vec4 vMode;
#ifdef CLIP
noperspective out vec2 vPos;
noperspective out vec4 vClip;
#endif
void main() {
    vUV = aUV; vColor = aColor; vBorder = aBorder; vLocal = aLocal; vShape = aShape; vMode = aMode;
#ifdef CLIP
    vPos = aPos; vClip = aClip;
#endif
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per mode, chosen by MODE: 0 shape, 1 sprite, 2 glyph; with CLIP, cut to the clip rectangle.
const char* FRAGMENT_SOURCE = R"(
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
noperspective in vec2 vUV;
noperspective in vec4 vColor;
noperspective in vec4 vBorder;
noperspective in vec2 vLocal;
noperspective in vec4 vShape;
noperspective in vec4 vMode;
#ifdef CLIP
noperspective in vec2 vPos;
noperspective in vec4 vClip;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
    vec4 c;
#if MODE == 0
    float r = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + r;
    float d = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
    if (vShape.w > 0.0) {
        vec4 border = vec4(vBorder.rgb * vBorder.a, vBorder.a);
        tint = mix(border, tint, clamp(0.5 - (d + vShape.w), 0.0, 1.0));
    }
    c = tint * clamp(0.5 - d, 0.0, 1.0);
#elif MODE == 1
    vec4 t = texture(uSprites, vUV);
    if (vMode.y > 0.5) t.rgb = vec3(dot(t.rgb, vec3(0.3, 0.59, 0.11)));
    c = t * tint;
#else
    c = tint * texture(uGlyphs, vUV).r;
#endif
#ifdef CLIP
    vec2 inside = min(vPos - vClip.xy, vClip.zw - vPos);
    c *= clamp(min(inside.x, inside.y) + 0.5, 0.0, 1.0);
#endif
    fragColor = c;
}
)";

// Colours are stored with straight alpha and multiplied by it in the fragment shader. Values are
// clamped, then rounded: 0.5 gives 128.
void PackColor(Color c, uint8_t out[4]) {
    out[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255.0f));
    out[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255.0f));
    out[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255.0f));
    out[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.0f));
}

}  // namespace

// The GL context must still be current here if Init created the buffers.
UiRenderer::~UiRenderer() {
    if (m_iVbo) glDeleteBuffers(1, &m_iVbo);
    if (m_iVao) glDeleteVertexArrays(1, &m_iVao);
}

// Keeps pointers to both atlases, so they must outlive the renderer. A shader failure returns
// before the vertex array is created.
bool UiRenderer::Init(SpriteAtlas& sprites, GlyphAtlas& glyphs, std::string& error) {
    m_pSprites = &sprites;
    m_pGlyphs = &glyphs;
    m_pLayout = std::make_unique<TextLayout>(glyphs);
    for (int program = 0; program < PROGRAMS; ++program) {
        // Programs 0 to 2 are the plain modes and 3 to 5 the same modes with clipping: program 4
        // gets MODE 1 plus CLIP.
        const std::string defines =
            "#define MODE " + std::to_string(program % MODES) + "\n" + (program >= MODES ? "#define CLIP\n" : "");
        if (!BuildAtlasShader(m_aShaders[program], "ui", defines + VERTEX_SOURCE, defines + FRAGMENT_SOURCE)) {
            error = "the UI shader does not build";
            return false;
        }
        m_aScreenUniform[program] = m_aShaders[program].Uniform("uScreen");
    }

    CreateBoundVertexArray(m_iVao, m_iVbo);
    const auto attrib = [](GLuint index, GLint size, GLenum type, bool normalized, size_t offset) {
        VertexAttrib(index, size, type, normalized, sizeof(Vertex), offset);
    };
    // Indices, component counts and offsets must match the layout locations in VERTEX_SOURCE and
    // the field order of Vertex.
    attrib(0, 2, GL_FLOAT, false, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, border));
    attrib(4, 2, GL_FLOAT, false, offsetof(Vertex, localX));
    // Four floats read from halfWidth on: half width, half height, radius and border width arrive
    // as one vec4, so those fields must stay adjacent and in this order.
    attrib(5, 4, GL_FLOAT, false, offsetof(Vertex, halfWidth));
    attrib(6, 4, GL_FLOAT, false, offsetof(Vertex, clip));
    // Not normalised, unlike the colours: the greyscale flag must arrive as 1.0 to pass the
    // shader's 0.5 test, not as 1/255.
    attrib(7, 4, GL_UNSIGNED_BYTE, false, offsetof(Vertex, mode));
    glBindVertexArray(0);
    return true;
}

// A minimum of 1 keeps the vertex shader from dividing by zero. The vertices are dropped here and
// not in End, so vertexCount still reports the finished frame until the next Begin.
void UiRenderer::Begin(int width, int height) {
    m_iWidth = std::max(width, 1);
    m_iHeight = std::max(height, 1);
    m_kVertices.clear();
    ClearClip();
}

// Stored as left, top, right and bottom edges, the form the shader measures distances from: x 10
// with width 100 becomes 10 and 110. Vertices already added keep the clip they were built with.
void UiRenderer::SetClip(const Rect& clip) {
    if (clip.width <= 0 || clip.height <= 0) {
        ClearClip();
        return;
    }
    m_aClip[0] = clip.x;
    m_aClip[1] = clip.y;
    m_aClip[2] = clip.x + clip.width;
    m_aClip[3] = clip.y + clip.height;
    m_bClipped = true;
}

void UiRenderer::ClearClip() {
    m_aClip[0] = m_aClip[1] = -NO_CLIP;
    m_aClip[2] = m_aClip[3] = NO_CLIP;
    m_bClipped = false;
}

// Fields not set here start at zero. The third mode byte picks the program: a sprite (1) drawn
// under a clip gets 1 + 3 = 4.
UiRenderer::Vertex UiRenderer::Base(float x, float y, Color color, uint8_t mode, bool grey) const {
    Vertex v{};
    v.x = x;
    v.y = y;
    PackColor(color, v.color);
    std::copy_n(m_aClip, 4, v.clip);
    v.mode[0] = mode;
    v.mode[1] = grey ? 1 : 0;
    v.mode[2] = static_cast<uint8_t>(mode + (m_bClipped ? MODES : 0));
    return v;
}

void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    m_kVertices.push_back(a);
    m_kVertices.push_back(b);
    m_kVertices.push_back(c);
}

// The quad only bounds the shape; the fragment shader works out each pixel's signed distance to
// the rounded outline. Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside,
// and the border colour reaches borderWidth inwards from the edge.
void UiRenderer::DrawRect(const Rect& rect, Color fill, float cornerRadius, float borderWidth, Color border) {
    if (rect.width <= 0 || rect.height <= 0 || (fill.a <= 0 && (borderWidth <= 0 || border.a <= 0))) return;
    // One pixel more on every side for the antialiased edge.
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float cx = rect.x + hw, cy = rect.y + hh;
    // At most half the shorter side, so opposite corners cannot overlap: a 100 by 20 rectangle
    // asked for 50 gets 10.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    Vertex corners[4];
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        Vertex v = Base(cx + sx[i] * (hw + 1), cy + sy[i] * (hh + 1), fill, MODE_SHAPE, false);
        PackColor(border, v.border);
        // Offset from the centre in pixels, including the extra pixel. A 100 by 40 rectangle has
        // corners at 51 and 21 against half sizes 50 and 20, so the interpolated value is a true
        // pixel distance.
        v.localX = sx[i] * (hw + 1);
        v.localY = sy[i] * (hh + 1);
        v.halfWidth = hw;
        v.halfHeight = hh;
        v.radius = radius;
        v.borderWidth = std::max(borderWidth, 0.0f);
        corners[i] = v;
    }
    Triangle(corners[0], corners[1], corners[2]);
    Triangle(corners[0], corners[2], corners[3]);
}

// Corners run from the top left clockwise on screen, with (u0, v0) at the top left.
void UiRenderer::TexturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color color, uint8_t mode,
                              bool grey) {
    Vertex a = Base(r.x, r.y, color, mode, grey), b = Base(r.x + r.width, r.y, color, mode, grey);
    Vertex c = Base(r.x + r.width, r.y + r.height, color, mode, grey), d = Base(r.x, r.y + r.height, color, mode, grey);
    a.u = u0;
    a.v = v0;
    b.u = u1;
    b.v = v0;
    c.u = u1;
    c.v = v1;
    d.u = u0;
    d.v = v1;
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Builds a fan from the centre to points on the rectangle's edge. DrawImage calls it only for
// amounts strictly between 0 and 1 and for rectangles with a positive size, which the divisions by
// width and height below rely on.
void UiRenderer::RadialFill(const Rect& r, float u0, float v0, float u1, float v1, Color color,
                            const ImageFillMode& fill, bool grey) {
    // Angles as seen on screen, counter-clockwise from the right; corners split the sweep so every
    // piece runs along one edge.
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cx = r.x + hw, cy = r.y + hh;
    // Indexed by origin: top, right, bottom, left.
    static constexpr float ORIGIN_ANGLES[4] = {90.0f, 0.0f, 270.0f, 180.0f};
    const float start = ORIGIN_ANGLES[std::clamp(fill.origin, 0, 3)] * Mathf::Deg2Rad;
    const float sweep = Mathf::Clamp01(fill.amount) * 2.0f * Mathf::PI * (fill.clockwise ? -1.0f : 1.0f);
    const float cornerAngle = std::atan2(hh, hw);
    const float corners[4] = {cornerAngle, Mathf::PI - cornerAngle, Mathf::PI + cornerAngle,
                              2.0f * Mathf::PI - cornerAngle};
    float stops[8];
    int count = 0;
    stops[count++] = 0.0f;
    // Corner angles are taken relative to start and tried a turn either way, because a sweep can
    // cross zero in both directions. On a square, a clockwise half from the top starts at 90
    // degrees and sweeps -180; the corners at 45 and 315 give -45 and -135, so the stops are 0,
    // -45, -135 and -180.
    for (int turn = -1; turn <= 1; ++turn)
        for (float corner : corners) {
            const float rel = corner + static_cast<float>(turn) * 2.0f * Mathf::PI - start;
            const bool inside = sweep > 0 ? (rel > 0 && rel < sweep) : (rel < 0 && rel > sweep);
            // Leaves the last of the eight slots for the end of the sweep.
            if (!inside || count >= 7) continue;
            // Kept in sweep order as they come in.
            int slot = count++;
            // Insertion sort that stops at slot 1, so the starting stop stays first.
            while (slot > 1 && (sweep > 0 ? stops[slot - 1] > rel : stops[slot - 1] < rel)) {
                stops[slot] = stops[slot - 1];
                --slot;
            }
            stops[slot] = rel;
        }
    stops[count++] = sweep;
    const auto at = [&](float rel) {
        const float a = start + rel;
        const float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to the nearer of the vertical and horizontal sides. A nearly zero
        // component would never reach its side, so a huge value takes it out of the choice.
        const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                 std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        Vertex v = Base(cx + dx * t, cy - dy * t, color, MODE_SPRITE, grey);
        // Texture coordinates follow the position in the full rectangle, so a partial sweep
        // reveals the image without distorting it.
        v.u = u0 + (v.x - r.x) / r.width * (u1 - u0);
        v.v = v0 + (v.y - r.y) / r.height * (v1 - v0);
        return v;
    };
    Vertex centre = Base(cx, cy, color, MODE_SPRITE, grey);
    centre.u = (u0 + u1) * 0.5f;
    centre.v = (v0 + v1) * 0.5f;
    for (int i = 0; i + 1 < count; ++i) Triangle(centre, at(stops[i]), at(stops[i + 1]));
}

void UiRenderer::DrawImage(const Rect& rect, std::string_view sprite, Color tint, const ImageFillMode& fill,
                           bool greyscale) {
    if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
    const SpriteFrame& f = m_pSprites->Find(sprite);
    const float amount = Mathf::Clamp01(fill.amount);
    switch (fill.method) {
        case ImageFill::Whole: TexturedQuad(rect, f.u0, f.v0, f.u1, f.v1, tint, MODE_SPRITE, greyscale); break;
        // Rectangle and texture range shrink together, so the image is cropped and not squeezed. A
        // quarter of a 200 wide image from the right is 50 wide, starts 150 in and shows the last
        // quarter of the frame.
        case ImageFill::Horizontal: {
            Rect r = rect;
            r.width *= amount;
            if (fill.origin == 1) {
                r.x = rect.x + rect.width - r.width;
                TexturedQuad(r, f.u1 - (f.u1 - f.u0) * amount, f.v0, f.u1, f.v1, tint, MODE_SPRITE, greyscale);
            } else {
                TexturedQuad(r, f.u0, f.v0, f.u0 + (f.u1 - f.u0) * amount, f.v1, tint, MODE_SPRITE, greyscale);
            }
            break;
        }
        // v0 is the top edge, so origin 1 keeps the top of the frame, while origin 0 moves the
        // quad down and keeps the bottom.
        case ImageFill::Vertical: {
            Rect r = rect;
            r.height *= amount;
            if (fill.origin == 1) {
                TexturedQuad(r, f.u0, f.v0, f.u1, f.v0 + (f.v1 - f.v0) * amount, tint, MODE_SPRITE, greyscale);
            } else {
                r.y = rect.y + rect.height - r.height;
                TexturedQuad(r, f.u0, f.v1 - (f.v1 - f.v0) * amount, f.u1, f.v1, tint, MODE_SPRITE, greyscale);
            }
            break;
        }
        // A full sweep is just a quad, and an empty one adds nothing.
        case ImageFill::Radial:
            if (amount >= 1.0f)
                TexturedQuad(rect, f.u0, f.v0, f.u1, f.v1, tint, MODE_SPRITE, greyscale);
            else if (amount > 0.0f)
                RadialFill(rect, f.u0, f.v0, f.u1, f.v1, tint, fill, greyscale);
            break;
    }
}

// Fully transparent glyphs are skipped only after layout, so they still take up room and move the
// caret.
void UiRenderer::DrawText(std::span<const TextSpan> spans, const TextBox& box) {
    for (const PlacedGlyph& g : m_pLayout->Layout(spans, box))
        if (g.color.a > 0) TexturedQuad(g.box, g.u0, g.v0, g.u1, g.v1, g.color, MODE_GLYPH, false);
}

// Uses the same TextLayout as DrawText but leaves its caret alone, so lastCaret still refers to
// the last text drawn.
Vector2 UiRenderer::MeasureText(std::span<const TextSpan> spans, float maxWidth, float lineSpacing) {
    return m_pLayout->Measure(spans, maxWidth, lineSpacing);
}

// mark is a vertex index from this frame; Begin makes it stale. Only positions turn: the local
// offsets stay, so rounded edges remain correct, and the clip rectangle keeps its place on screen.
void UiRenderer::RotateSince(size_t mark, Vector2 pivot, float degrees) {
    if (degrees == 0) return;
    const ui::ScreenTurn turn(degrees);
    for (size_t i = mark; i < m_kVertices.size(); ++i) {
        Vertex& v = m_kVertices[i];
        const Vector2 turned = pivot + turn(Vector2{v.x - pivot.x, v.y - pivot.y});
        v.x = turned.x;
        v.y = turned.y;
    }
}

void UiRenderer::End() {
    // Reset before the early return, so a frame with nothing drawn reports zero.
    m_iDrawCalls = 0;
    if (m_kVertices.empty()) return;
    // Text drawn this frame may have asked the atlas for new glyphs, so the flush comes before its
    // texture is used.
    m_pGlyphs->Flush();
    // Order alone decides what covers what, so depth testing is off. Culling is off because radial
    // fans wind either way, depending on their direction.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Matches the fragment shader's output, whose colour is already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_pSprites->texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_pGlyphs->texture());
    glBindVertexArray(m_iVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_iVbo);
    const size_t bytes = m_kVertices.size() * sizeof(Vertex);
    // The storage size only grows, so a smaller frame keeps the largest size seen so far.
    m_iBufferBytes = std::max(bytes, m_iBufferBytes);
    // Fresh storage each frame, so the driver need not wait for the last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_kVertices.data());
    // The first vertex can speak for its triangle, as the mode and clip state do not change within
    // one. Shapes, then text, then shapes make three runs, not two, which preserves the order.
    SplitRuns(
        0, m_kVertices.size() / 3, [&](size_t triangle) { return m_kVertices[triangle * 3].mode[2]; }, m_kRuns);
    for (const DrawRun& run : m_kRuns) {
        const int program = std::min<int>(run.iKey, PROGRAMS - 1);
        m_aShaders[program].Use();
        // A uniform stays with its program between frames, so it is sent only on a change. The
        // cached sizes start at 0 and Begin never stores less than 1, so the first use always
        // sends it.
        if (m_aScreenSize[program][0] != m_iWidth || m_aScreenSize[program][1] != m_iHeight) {
            glUniform2f(m_aScreenUniform[program], static_cast<float>(m_iWidth), static_cast<float>(m_iHeight));
            m_aScreenSize[program][0] = m_iWidth;
            m_aScreenSize[program][1] = m_iHeight;
        }
        // Runs count triangles, while GL wants vertices, hence the factor of 3.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.iFirst * 3), static_cast<GLsizei>(run.iCount * 3));
    }
    m_iDrawCalls = static_cast<int>(m_kRuns.size());
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace vornith::engine::sdl
