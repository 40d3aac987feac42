/*
 * Compiles and links GLSL programs and reports failures with the driver's log. Build runs both
 * stages through Compile, which puts the version header in front, and takes over the new program
 * only once it has linked. The helpers at the end fix the atlas texture units and create a vertex
 * array that is ready for VertexAttrib calls.
 */
#include "engine/backends/sdl/GlShader.h"

#include <string>

#include "engine/core/Log.h"

namespace vornith::engine::sdl {

namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    // GLSL wants #version ahead of everything else, so a body may begin with #define lines but not
    // with a version of its own.
    const std::string source = std::string(ShaderHeader()) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogError(std::string("Shader ") + std::string(name) +
                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ShaderHeader() {
#ifdef VORNITH_GLES
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
    return "#version 330 core\n";
#endif
}

GlShader::~GlShader() {
    if (m_iProgram) glDeleteProgram(m_iProgram);
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one attempt logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError(std::string("Shader ") + std::string(name) + " does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only now, so a failed rebuild leaves the earlier one usable.
    if (m_iProgram) glDeleteProgram(m_iProgram);
    m_iProgram = program;
    return true;
}

bool BuildAtlasShader(GlShader& shader, std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource) {
    if (!shader.Build(name, vertexSource, fragmentSource)) return false;
    // glUniform1i writes to the program in use, so this must precede the sampler set-up.
    shader.Use();
    glUniform1i(shader.Uniform("uSprites"), 0);
    glUniform1i(shader.Uniform("uGlyphs"), 1);
    return true;
}

void CreateBoundVertexArray(GLuint& vao, GLuint& vbo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
}

}  // namespace vornith::engine::sdl
