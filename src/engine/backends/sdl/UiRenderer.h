#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl/DrawRuns.h"
#include "engine/backends/sdl/GlShader.h"
#include "engine/backends/sdl/TextLayout.h"
#include "engine/core/Math.h"

namespace vornith::engine::sdl {

class SpriteAtlas;
class GlyphAtlas;

enum class ImageFill { Whole, Horizontal, Vertical, Radial };

// How much of an image shows: Horizontal fills from the left (origin 0) or right (1), Vertical from
// the bottom (0) or top (1), Radial sweeps from the top (origin 0), right (1), bottom (2) or left (3).
struct ImageFillMode {
    ImageFill method = ImageFill::Whole;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

// The 2-D pass over everything else: rounded rectangles with borders, sprites with fills, and text,
// in screen pixels with y down, in the order they were asked for. Each run of one kind (shapes, sprites, text)
// is one draw with that kind's own program.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(SpriteAtlas& sprites, GlyphAtlas& glyphs, std::string& error);

    void Begin(int width, int height);
    // Later calls are cut to this rectangle (scroll views); an empty rect cuts nothing.
    void SetClip(const Rect& clip);
    void ClearClip();

    void DrawRect(const Rect& rect, Color fill, float cornerRadius = 0, float borderWidth = 0,
                  Color border = Color::clear());
    void DrawImage(const Rect& rect, std::string_view sprite, Color tint, const ImageFillMode& fill = {},
                   bool greyscale = false);
    void DrawText(std::span<const TextSpan> spans, const TextBox& box);
    // After DrawText: where a caret after its last character goes (x, top, height).
    Rect lastCaret() const { return m_pLayout->caret(); }
    Vector2 MeasureText(std::span<const TextSpan> spans, float maxWidth, float lineSpacing);
    // Turns what was drawn since mark (counter-clockwise on screen, degrees) about pivot.
    size_t Mark() const { return m_kVertices.size(); }
    void RotateSince(size_t mark, Vector2 pivot, float degrees);
    void End();

    size_t vertexCount() const { return m_kVertices.size(); }
    // Draws the last End took.
    int drawCalls() const { return m_iDrawCalls; }

private:
    struct Vertex {
        float x, y;
        float u, v;
        uint8_t color[4];
        uint8_t border[4];
        float localX, localY;
        float halfWidth, halfHeight, radius, borderWidth;
        float clip[4];
        uint8_t mode[4];  // mode, greyscale, program
    };
    Vertex Base(float x, float y, Color color, uint8_t mode, bool grey) const;
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void TexturedQuad(const Rect& r, float u0, float v0, float u1, float v1, Color color, uint8_t mode, bool grey);
    void RadialFill(const Rect& r, float u0, float v0, float u1, float v1, Color color, const ImageFillMode& fill,
                    bool grey);

    SpriteAtlas* m_pSprites = nullptr;
    GlyphAtlas* m_pGlyphs = nullptr;
    std::unique_ptr<TextLayout> m_pLayout;
    // A program per mode (shape, sprite, glyph), then each again cutting to the clip rectangle.
    static constexpr int MODES = 3;
    static constexpr int PROGRAMS = MODES * 2;
    GlShader m_aShaders[PROGRAMS];
    GLint m_aScreenUniform[PROGRAMS] = {-1, -1, -1, -1, -1, -1};
    // The screen size each program was last given, so an unchanged one is not sent again.
    int m_aScreenSize[PROGRAMS][2] = {};
    std::vector<DrawRun> m_kRuns;
    int m_iDrawCalls = 0;
    GLuint m_iVao = 0, m_iVbo = 0;
    size_t m_iBufferBytes = 0;
    std::vector<Vertex> m_kVertices;
    float m_aClip[4] = {};
    bool m_bClipped = false;
    int m_iWidth = 1, m_iHeight = 1;
};

}  // namespace vornith::engine::sdl
