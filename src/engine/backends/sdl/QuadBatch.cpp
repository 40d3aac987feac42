#include "engine/backends/sdl/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vornith::engine::sdl {

namespace {

const char* kVertexSource = R"(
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

const char* kFragmentSource = R"(
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vMode;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 p = vec4(vColor.rgb * vColor.a, vColor.a);
    if (vMode.x > 2.5) {
        float d = length(vUV * 2.0 - 1.0);
        p *= 1.0 - smoothstep(0.25, 1.0, d);
    } else if (vMode.x > 1.5) {
        p *= texture(uGlyphs, vUV).r;
    } else if (vMode.x > 0.5) {
        p *= texture(uSprites, vUV);
    }
    if (vMode.y > 0.5) p.a = 0.0;
    fragColor = p;
}
)";

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

QuadBatch::~QuadBatch() {
    if (m_iVbo) glDeleteBuffers(1, &m_iVbo);
    if (m_iVao) glDeleteVertexArrays(1, &m_iVao);
}

bool QuadBatch::Init(std::string& error) {
    if (!BuildAtlasShader(m_kShader, "quads", kVertexSource, kFragmentSource)) {
        error = "the quad shader does not build";
        return false;
    }
    m_iViewProjection = m_kShader.Uniform("uViewProjection");
    CreateBoundVertexArray(m_iVao, m_iVbo);
    const auto attrib = [](GLuint index, GLint size, GLenum type, bool normalized, size_t offset) {
        VertexAttrib(index, size, type, normalized, sizeof(Vertex), offset);
    };
    attrib(0, 3, GL_FLOAT, false, offsetof(Vertex, x));
    attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
    attrib(3, 4, GL_UNSIGNED_BYTE, false, offsetof(Vertex, mode));
    glBindVertexArray(0);
    return true;
}

void QuadBatch::Add(const Vector3 corners[4], float u0, float v0, float u1, float v1, Color color, Fill fill,
                    bool additive) {
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {corners[i].x,
                   corners[i].y,
                   corners[i].z,
                   us[i],
                   vs[i],
                   {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)},
                   {static_cast<uint8_t>(fill), static_cast<uint8_t>(additive ? 1 : 0), 0, 0}};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m_kVertices.push_back(quad[i]);
}

void QuadBatch::Upload() {
    if (m_kVertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_iVbo);
    const size_t bytes = m_kVertices.size() * sizeof(Vertex);
    m_iBufferBytes = std::max(bytes, m_iBufferBytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_iBufferBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_kVertices.data());
}

void QuadBatch::Draw(const Matrix4x4& viewProjection, size_t firstQuad, size_t quadCount) {
    if (quadCount == 0) return;
    m_kShader.Use();
    glUniformMatrix4fv(m_iViewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(m_iVao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstQuad * 6), static_cast<GLsizei>(quadCount * 6));
    glBindVertexArray(0);
}

}  // namespace vornith::engine::sdl
