#include "engine/backends/sdl/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace vornith::engine::sdl {

namespace {

const char* VERTEX_SOURCE = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aMode;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vMode;
void main() {
    vUV = aUV; vColor = aColor; vMode = aMode;
    gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// One program per fill, chosen by FILL: 0 solid, 1 sprite, 2 glyph, 3 blob.
const char* FRAGMENT_SOURCE = R"(
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vMode;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 p = vec4(vColor.rgb * vColor.a, vColor.a);
#if FILL == 3
    float d = length(vUV * 2.0 - 1.0);
    p *= 1.0 - smoothstep(0.25, 1.0, d);
#elif FILL == 2
    p *= texture(uGlyphs, vUV).r;
#elif FILL == 1
    p *= texture(uSprites, vUV);
#endif
    if (vMode.y > 0.5) p.a = 0.0;
    fragColor = p;
}
)";

// The corners of a quad's two triangles.
constexpr GLuint QUAD_CORNERS[6] = {0, 1, 2, 0, 2, 3};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

QuadBatch::~QuadBatch() {
    if (m_iVbo) glDeleteBuffers(1, &m_iVbo);
    if (m_iIbo) glDeleteBuffers(1, &m_iIbo);
    if (m_iVao) glDeleteVertexArrays(1, &m_iVao);
}

bool QuadBatch::Init(std::string& error) {
    for (int fill = 0; fill < FILLS; ++fill) {
        const std::string define = "#define FILL " + std::to_string(fill) + "\n";
        if (!BuildAtlasShader(m_aShaders[fill], "quads", VERTEX_SOURCE, define + FRAGMENT_SOURCE)) {
            error = "the quad shader does not build";
            return false;
        }
        m_aViewProjection[fill] = m_aShaders[fill].Uniform("uViewProjection");
    }
    CreateBoundVertexArray(m_iVao, m_iVbo);
    const auto attrib = [](GLuint index, GLint size, GLenum type, bool normalized, size_t offset) {
        VertexAttrib(index, size, type, normalized, sizeof(Vertex), offset);
    };
    attrib(0, 3, GL_FLOAT, false, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 4, GL_UNSIGNED_BYTE, false, offsetof(Vertex, mode));
    glGenBuffers(1, &m_iIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_iIbo);
    glBindVertexArray(0);
    return true;
}

void QuadBatch::Add(const Vector3 corners[4], float u0, float v0, float u1, float v1, Color color, Fill fill,
                    bool additive) {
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

void QuadBatch::Upload() {
    if (m_kVertices.empty()) return;
    if (quadCount() > m_iIndexedQuads) {
        // Every quad's two triangles share a corner pair; the pattern only grows, so a steady frame writes nothing.
        m_iIndexedQuads = std::max(quadCount(), m_iIndexedQuads * 2);
        std::vector<GLuint> indices(m_iIndexedQuads * 6);
        for (size_t quad = 0; quad < m_iIndexedQuads; ++quad)
            for (int i = 0; i < 6; ++i)
                indices[quad * 6 + static_cast<size_t>(i)] = static_cast<GLuint>(quad * 4) + QUAD_CORNERS[i];
        glBindVertexArray(m_iVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_iVbo);
    const size_t bytes = m_kVertices.size() * sizeof(Vertex);
    m_iBufferBytes = std::max(bytes, m_iBufferBytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_kVertices.data());
}

void QuadBatch::Draw(const Matrix4x4& viewProjection, size_t firstQuad, size_t quadCount) {
    m_iDrawCalls = 0;
    if (quadCount == 0) return;
    SplitRuns(
        firstQuad, quadCount, [&](size_t quad) { return m_kVertices[quad * 4].mode[0]; }, m_kRuns);
    glBindVertexArray(m_iVao);
    for (const DrawRun& run : m_kRuns) {
        const int fill = std::min<int>(run.iKey, FILLS - 1);
        m_aShaders[fill].Use();
        glUniformMatrix4fv(m_aViewProjection[fill], 1, GL_FALSE, viewProjection.m);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.iCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.iFirst * 6 * sizeof(GLuint)));
    }
    m_iDrawCalls = static_cast<int>(m_kRuns.size());
    glBindVertexArray(0);
}

}  // namespace vornith::engine::sdl
