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
// once. Squares that face the camera squarely (particles) can go as one point each instead, through a second
// buffer. Alpha and additive quads mix in one draw: colours are premultiplied and additive ones carry no alpha.
// Each run of one fill is drawn with that fill's own program, runs in the order they were added.
class QuadBatch {
public:
    enum class Fill : uint8_t { Solid = 0, Sprite = 1, Glyph = 2, Blob = 3 };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(std::string& error);
    void Clear();
    // Corners in order: top-left, top-right, bottom-right, bottom-left; uv (u0, v0) at the top-left.
    void Add(const Vector3 corners[4], float u0, float v0, float u1, float v1, Color color, Fill fill, bool additive);
    // A sprite square of fSize world units about kCenter, parallel to the view plane, as one point: the same
    // pixels as its quad when it is drawn with that view.
    void AddPoint(Vector3 kCenter, float fSize, float u0, float v0, float u1, float v1, Color color, bool additive);
    // The largest and smallest side in pixels a point can have here; larger and smaller squares go as quads.
    float maxPointSize() const { return m_fMaxPointSize; }
    float minPointSize() const { return m_fMinPointSize; }
    size_t quadCount() const { return m_kVertices.size() / 4; }
    size_t pointCount() const { return m_kPoints.size(); }
    // What was added so far ends here; Draw takes what lies between two marks.
    size_t Mark();

    // Draws what was added between two marks with the textures bound to units 0 (sprites) and 1 (glyphs);
    // fPixelsPerUnit sizes the points: pixels per world unit at clip w of 1.
    void Upload();
    void Draw(const Matrix4x4& viewProjection, float fPixelsPerUnit, size_t iFromMark, size_t iToMark);
    // Draws the last Draw took.
    int drawCalls() const { return m_iDrawCalls; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint8_t color[4];
        uint8_t mode[4];
    };
    struct Point {
        float x, y, z, size;
        float rect[4];
        uint8_t color[4];
        uint8_t mode[4];
    };
    static constexpr int FILLS = 4;
    // The run key of points, after the fills of quads.
    static constexpr uint8_t POINTS = FILLS;
    void Extend(uint8_t iKey, size_t iFirst);

    GlShader m_aShaders[FILLS + 1];
    GLint m_aViewProjection[FILLS + 1] = {-1, -1, -1, -1, -1};
    GLint m_iPixelsPerUnit = -1;
    // Everything added, in order, as runs of one key: quads counted in quads, points in points.
    std::vector<DrawRun> m_kRuns;
    bool m_bCut = false;
    int m_iDrawCalls = 0;
    GLuint m_iVao = 0, m_iVbo = 0, m_iIbo = 0;
    GLuint m_iPointVao = 0, m_iPointVbo = 0;
    size_t m_iIndexedQuads = 0;
    size_t m_iBufferBytes = 0, m_iPointBytes = 0;
    float m_fMaxPointSize = 1.0f, m_fMinPointSize = 1.0f;
    std::vector<Vertex> m_kVertices;
    std::vector<Point> m_kPoints;
};

}  // namespace vornith::engine::sdl
