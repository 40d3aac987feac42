#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <string_view>

namespace vornith::engine::sdl {

// A linked GL program. Sources carry no #version line: the header for desktop GL 3.3 core or
// GLES 3 is put in front, which is the only difference between the two.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // False (with the compiler's log in the error log) when it does not build.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    void Use() const { glUseProgram(m_iProgram); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_iProgram, name); }
    GLuint program() const { return m_iProgram; }

private:
    GLuint m_iProgram = 0;
};

// Builds a program that samples the sprite atlas on unit 0 and the glyph atlas on unit 1, left in use.
bool BuildAtlasShader(GlShader& shader, std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource);
// A new vertex array with one array buffer, both left bound for the attribute set-up.
void CreateBoundVertexArray(GLuint& vao, GLuint& vbo);

// One attribute of the bound vertex array, read from a vertex struct of `stride` bytes at `offset`.
inline void VertexAttrib(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// "#version 330 core" on the desktop, "#version 300 es" with default precision on phones.
const char* ShaderHeader();

}  // namespace vornith::engine::sdl
