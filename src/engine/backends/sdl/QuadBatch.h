#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/sdl/DrawRuns.h"
#include "engine/backends/sdl/GlShader.h"
#include "engine/core/Math.h"

namespace vornith::engine::sdl {

// Camera-facing and ground quads of the 3-D scene (sprites, particles, 3-D text, blob shadows), streamed through
// one dynamic buffer as four corners each; their triangles come from a kept index buffer, so each corner is shaded
// once. Alpha and additive quads mix in one draw: colours are premultiplied and additive ones carry no alpha. Each
// run of one fill is drawn with that fill's own program.
class QuadBatch {
public:
    enum class Fill : uint8_t { Solid = 0, Sprite = 1, Glyph = 2, Blob = 3 };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(std::string& error);
    void Clear() { m_kVertices.clear(); }
    // Corners in order: top-left, top-right, bottom-right, bottom-left; uv (u0, v0) at the top-left.
    void Add(const Vector3 corners[4], float u0, float v0, float u1, float v1, Color color, Fill fill, bool additive);
    size_t quadCount() const { return m_kVertices.size() / 4; }

    // Draws quads [first, first + count) with the textures bound to units 0 (sprites) and 1 (glyphs).
    void Upload();
    void Draw(const Matrix4x4& viewProjection, size_t firstQuad, size_t quadCount);
    // Draws the last Draw took.
    int drawCalls() const { return m_iDrawCalls; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint8_t color[4];
        uint8_t mode[4];
    };
    static constexpr int FILLS = 4;
    GlShader m_aShaders[FILLS];
    GLint m_aViewProjection[FILLS] = {-1, -1, -1, -1};
    std::vector<DrawRun> m_kRuns;
    int m_iDrawCalls = 0;
    GLuint m_iVao = 0, m_iVbo = 0, m_iIbo = 0;
    size_t m_iIndexedQuads = 0;
    size_t m_iBufferBytes = 0;
    std::vector<Vertex> m_kVertices;
};

}  // namespace vornith::engine::sdl
