/*
 * Collects quads and point squares on the CPU, keeps a list of runs in the order they came, and
 * draws a chosen stretch of that list with GL. Quads and points lie in two separate arrays, so a
 * run's key says which array, vertex layout and program its range belongs to. A frame goes Clear,
 * adds with Mark between groups, Upload, then Draw for each range of marks. Init must have
 * succeeded first, with a GL context current.
 */
#include "engine/backends/sdl/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace vornith::engine::sdl {

namespace {

// A quad's colour is the same at its four corners, so it is premultiplied here and not again for every pixel.
const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aMode;
uniform mat4 uViewProjection;
out vec2 vUV;
flat out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = vec4(aColor.rgb * aColor.a, aMode.y > 0.5 ? 0.0 : aColor.a);
    gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// One program per fill, chosen by FILL: 0 solid, 1 sprite, 2 glyph, 3 blob.
const char* FRAGMENT_SOURCE = R"(
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
in vec2 vUV;
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
#if FILL == 3
    fragColor = vColor * (1.0 - smoothstep(0.25, 1.0, length(vUV * 2.0 - 1.0)));
#elif FILL == 2
    fragColor = vColor * texture(uGlyphs, vUV).r;
#elif FILL == 1
    fragColor = vColor * texture(uSprites, vUV);
#else
    fragColor = vColor;
#endif
}
)";

// A square parallel to the view plane shows as a square of its side over its clip w, in pixels per unit.
const char* POINT_VERTEX_SOURCE = R"(
layout(location = 0) in vec4 aPosSize;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aMode;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;
flat out vec4 vRect;
flat out vec4 vColor;
void main() {
    vRect = aRect;
    vColor = vec4(aColor.rgb * aColor.a, aMode.y > 0.5 ? 0.0 : aColor.a);
    gl_Position = uViewProjection * vec4(aPosSize.xyz, 1.0);
    gl_PointSize = aPosSize.w * uPixelsPerUnit / gl_Position.w;
}
)";

// The point's own coordinates run from its top-left corner, as a quad's uv does.
const char* POINT_FRAGMENT_SOURCE = R"(
uniform sampler2D uSprites;
flat in vec4 vRect;
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uSprites, vRect.xy + gl_PointCoord * vRect.zw); }
)";

// The corners of a quad's two triangles.
constexpr GLuint QUAD_CORNERS[6] = {0, 1, 2, 0, 2, 3};

// Clamps before scaling, so a colour above 1 becomes 255 and does not wrap; 0.5 gives 127.5, which
// rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

// The GL context that owns these names must still be current. They are 0 until Init creates them,
// and zero names are passed over.
QuadBatch::~QuadBatch() {
    const GLuint buffers[] = {m_iVbo, m_iIbo, m_iPointVbo};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    if (m_iVao) glDeleteVertexArrays(1, &m_iVao);
    if (m_iPointVao) glDeleteVertexArrays(1, &m_iPointVao);
}

bool QuadBatch::Init(std::string& error) {
    for (int fill = 0; fill < FILLS; ++fill) {
        // The loop index is both the value of FILL and the place in m_aShaders, so it must match
        // the numbers of the Fill enum, which Draw uses as keys.
        const std::string define = "#define FILL " + std::to_string(fill) + "\n";
        if (!BuildAtlasShader(m_aShaders[fill], "quads", VERTEX_SOURCE, define + FRAGMENT_SOURCE)) {
            error = "the quad shader does not build";
            return false;
        }
        m_aViewProjection[fill] = m_aShaders[fill].Uniform("uViewProjection");
    }
    if (!BuildAtlasShader(m_aShaders[POINTS], "points", POINT_VERTEX_SOURCE, POINT_FRAGMENT_SOURCE)) {
        error = "the point shader does not build";
        return false;
    }
    m_aViewProjection[POINTS] = m_aShaders[POINTS].Uniform("uViewProjection");
    m_iPixelsPerUnit = m_aShaders[POINTS].Uniform("uPixelsPerUnit");
    GLfloat range[2] = {1.0f, 1.0f};
#ifdef VORNITH_GLES
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
#else
    // Desktop GL ignores the shader's gl_PointSize unless this is on; GLES has no such switch and
    // heeds it at once.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
#endif
    // Holds the smallest size at 1 pixel or more and the largest no lower than that: a reported
    // 0.5 to 64 becomes 1 to 64. The scene renderer divides by the smallest, so it must not be 0.
    m_fMinPointSize = std::max(range[0], 1.0f);
    m_fMaxPointSize = std::max(range[1], m_fMinPointSize);

    CreateBoundVertexArray(m_iVao, m_iVbo);
    const auto attrib = [](GLuint index, GLint size, GLenum type, bool normalized, size_t offset) {
        VertexAttrib(index, size, type, normalized, sizeof(Vertex), offset);
    };
    attrib(0, 3, GL_FLOAT, false, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    // Normalised bytes reach the shader as 0 to 1. The mode bytes below are not normalised, so a
    // flag of 1 arrives as 1.0 and passes the test against 0.5.
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 4, GL_UNSIGNED_BYTE, false, offsetof(Vertex, mode));
    glGenBuffers(1, &m_iIbo);
    // The element buffer binding is part of the vertex array's state, so it is made while m_iVao
    // is bound; Draw then needs no buffer bind of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_iIbo);

    CreateBoundVertexArray(m_iPointVao, m_iPointVbo);
    const auto pointAttrib = [](GLuint index, GLint size, GLenum type, bool normalized, size_t offset) {
        VertexAttrib(index, size, type, normalized, sizeof(Point), offset);
    };
    pointAttrib(0, 4, GL_FLOAT, false, offsetof(Point, x));
    pointAttrib(1, 4, GL_FLOAT, false, offsetof(Point, rect));
    pointAttrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Point, color));
    pointAttrib(3, 4, GL_UNSIGNED_BYTE, false, offsetof(Point, mode));
    glBindVertexArray(0);
    return true;
}

// Empties the lists but keeps their memory, the GL buffers and the index pattern for the next
// frame. Marks taken earlier lose their meaning.
void QuadBatch::Clear() {
    m_kVertices.clear();
    m_kPoints.clear();
    m_kRuns.clear();
    m_bCut = false;
}

// A mark is an index into the runs, so the next add must open a new run even for the same key, or
// it would lengthen one before the mark. Two marks with nothing between them are equal and draw
// nothing.
size_t QuadBatch::Mark() {
    m_bCut = true;
    return m_kRuns.size();
}

// iFirst is the index the new item is about to take, so this has to be called before the item is
// pushed.
void QuadBatch::Extend(uint8_t iKey, size_t iFirst) {
    AppendToRuns(m_kRuns, iFirst, iKey, !m_bCut);
    m_bCut = false;
}

void QuadBatch::Add(const Vector3 corners[4], float u0, float v0, float u1, float v1, Color color, Fill fill,
                    bool additive) {
    Extend(static_cast<uint8_t>(fill), quadCount());
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    const uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {corners[i].x,
                   corners[i].y,
                   corners[i].z,
                   us[i],
                   vs[i],
                   {rgba[0], rgba[1], rgba[2], rgba[3]},
                   {static_cast<uint8_t>(fill), static_cast<uint8_t>(additive ? 1 : 0), 0, 0}};
    }
    m_kVertices.insert(m_kVertices.end(), std::begin(quad), std::end(quad));
}

void QuadBatch::AddPoint(Vector3 kCenter, float fSize, float u0, float v0, float u1, float v1, Color color,
                         bool additive) {
    Extend(POINTS, m_kPoints.size());
    // The rectangle goes as origin and extent: u from 0.25 to 0.5 is sent as 0.25 and 0.25, and
    // the middle of the point samples 0.375.
    m_kPoints.push_back({kCenter.x,
                         kCenter.y,
                         kCenter.z,
                         fSize,
                         {u0, v0, u1 - u0, v1 - v0},
                         {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)},
                         {static_cast<uint8_t>(Fill::Sprite), static_cast<uint8_t>(additive ? 1 : 0), 0, 0}});
}

void QuadBatch::Upload() {
    if (quadCount() > m_iIndexedQuads) {
        // Every quad's two triangles share a corner pair; the pattern only grows, so a steady frame writes nothing.
        m_iIndexedQuads = std::max(quadCount(), m_iIndexedQuads * 2);
        // Four corners per quad give six indices: quad 1 gets 4, 5, 6 and 4, 6, 7. Growth at least
        // doubles, so 100 indexed quads and a need of 130 make 200.
        std::vector<GLuint> indices(m_iIndexedQuads * 6);
        for (size_t quad = 0; quad < m_iIndexedQuads; ++quad)
            for (int i = 0; i < 6; ++i)
                indices[quad * 6 + static_cast<size_t>(i)] = static_cast<GLuint>(quad * 4) + QUAD_CORNERS[i];
        glBindVertexArray(m_iVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    const auto stream = [](GLuint iVbo, const void* pData, size_t iBytes, size_t& iCapacity) {
        if (iBytes == 0) return;
        glBindBuffer(GL_ARRAY_BUFFER, iVbo);
        iCapacity = std::max(iBytes, iCapacity);
        // Passing null gives the buffer fresh storage, so the driver need not wait for draws still
        // reading the old contents. The capacity never shrinks, which keeps the size asked for
        // steady.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(iCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), pData);
    };
    stream(m_iVbo, m_kVertices.data(), m_kVertices.size() * sizeof(Vertex), m_iBufferBytes);
    stream(m_iPointVbo, m_kPoints.data(), m_kPoints.size() * sizeof(Point), m_iPointBytes);
}

void QuadBatch::Draw(const Matrix4x4& viewProjection, float fPixelsPerUnit, size_t iFromMark, size_t iToMark) {
    // Counts this call alone, so a caller that draws several ranges must add it up after each one.
    m_iDrawCalls = 0;
    iToMark = std::min(iToMark, m_kRuns.size());
    for (size_t i = iFromMark; i < iToMark; ++i) {
        const DrawRun& run = m_kRuns[i];
        const int program = std::min<int>(run.iKey, POINTS);
        m_aShaders[program].Use();
        glUniformMatrix4fv(m_aViewProjection[program], 1, GL_FALSE, viewProjection.m);
        if (run.iKey == POINTS) {
            glUniform1f(m_iPixelsPerUnit, fPixelsPerUnit);
            glBindVertexArray(m_iPointVao);
            glDrawArrays(GL_POINTS, static_cast<GLint>(run.iFirst), static_cast<GLsizei>(run.iCount));
        } else {
            glBindVertexArray(m_iVao);
            // The offset is in bytes: a run that starts at quad 3 begins at 3 * 6 * 4 = 72.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.iCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(run.iFirst * 6 * sizeof(GLuint)));
        }
        ++m_iDrawCalls;
    }
    glBindVertexArray(0);
}

}  // namespace vornith::engine::sdl
