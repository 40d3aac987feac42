#include "engine/backends/sdl/GlFrameTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vornith::engine::sdl {

namespace {

// Three quarters of the width and height: little more than half the pixels to fill, while outlines and the names
// over the heroes stay crisp once stretched (at a half they turn to steps and blur).
constexpr float SOFTWARE_SCENE_SCALE = 0.75f;

// Two triangles over the whole frame, their corners made from the vertex index (no buffer needed), sampling the
// scene. A software rasteriser has a fast path for flat, depthless frames that this keeps to: the pair forms one
// rectangle, each coordinate comes straight from an input of its own, and the texture is stored blue first.
const char* STRETCH_VERTEX = R"(
out float vU;
out float vV;
const vec2 CORNERS[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
    vec2 uv = CORNERS[gl_VertexID];
    vU = uv.x;
    vV = uv.y;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* STRETCH_FRAGMENT = R"(
uniform sampler2D uScene;
in float vU;
in float vV;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uScene, vec2(vU, vV)); }
)";

bool IsSoftware(std::string_view renderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

void Storage(GLuint& iRbo, GLenum eFormat, int iSamples, int iWidth, int iHeight) {
    glGenRenderbuffers(1, &iRbo);
    glBindRenderbuffer(GL_RENDERBUFFER, iRbo);
    if (iSamples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, iSamples, eFormat, iWidth, iHeight);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, eFormat, iWidth, iHeight);
}

// A framebuffer whose colour is a texture the frame samples when it stretches the scene; true when complete.
bool MakeSampledTarget(GLuint& iFbo, GLuint& iTexture, GLuint& iDepth, int iWidth, int iHeight) {
    glGenFramebuffers(1, &iFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, iFbo);
    glGenTextures(1, &iTexture);
    glBindTexture(GL_TEXTURE_2D, iTexture);
#ifdef VORNITH_GLES
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // Unsized, so that the layout named here (blue first) is the one stored.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, iWidth, iHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iTexture, 0);
    Storage(iDepth, GL_DEPTH24_STENCIL8, 1, iWidth, iHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, iDepth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// A framebuffer with a colour buffer and, where asked, a depth buffer; true when complete.
bool MakeTarget(GLuint& iFbo, GLuint& iColor, GLuint* pDepth, int iSamples, int iWidth, int iHeight) {
    glGenFramebuffers(1, &iFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, iFbo);
    Storage(iColor, GL_RGBA8, iSamples, iWidth, iHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, iColor);
    if (pDepth) {
        Storage(*pDepth, GL_DEPTH24_STENCIL8, iSamples, iWidth, iHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *pDepth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

int DefaultMultisample(std::string_view renderer) { return IsSoftware(renderer) ? 1 : 4; }

float DefaultSceneScale(std::string_view renderer) { return IsSoftware(renderer) ? SOFTWARE_SCENE_SCALE : 1.0f; }

int ScaledSide(int iFrameSide, float fScale) {
    const float scale = std::clamp(fScale, 0.0f, 1.0f);
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(iFrameSide) * scale)), 1,
                      std::max(iFrameSide, 1));
}

GlFrameTarget::~GlFrameTarget() {
    Release();
    if (m_iStretchVao) glDeleteVertexArrays(1, &m_iStretchVao);
}

void GlFrameTarget::Release() {
    const GLuint fbos[] = {m_iDrawFbo, m_iSceneFbo, m_iKeptFbo};
    const GLuint rbos[] = {m_iDrawColor, m_iDrawDepth, m_iSceneDepth, m_iKeptColor};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbos)
        if (r) glDeleteRenderbuffers(1, &r);
    if (m_iSceneColor) glDeleteTextures(1, &m_iSceneColor);
    m_iDrawFbo = m_iSceneFbo = m_iKeptFbo = 0;
    m_iDrawColor = m_iDrawDepth = m_iSceneColor = m_iSceneDepth = m_iKeptColor = 0;
    m_bHasFrame = false;
}

bool GlFrameTarget::Resize(int iWidth, int iHeight, int iSamples, float fSceneScale) {
    iWidth = std::max(iWidth, 1);
    iHeight = std::max(iHeight, 1);
    if (iSamples > 1) fSceneScale = 1.0f;
    if (iWidth == m_iWidth && iHeight == m_iHeight && iSamples == m_iSamples && fSceneScale == m_fSceneScale &&
        m_iKeptFbo)
        return true;
    Release();
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iSamples = iSamples;
    m_fSceneScale = fSceneScale;
    m_iSceneWidth = ScaledSide(iWidth, fSceneScale);
    m_iSceneHeight = ScaledSide(iHeight, fSceneScale);
    bool ok = MakeTarget(m_iKeptFbo, m_iKeptColor, nullptr, 1, iWidth, iHeight);
    if (iSamples > 1) ok = MakeTarget(m_iDrawFbo, m_iDrawColor, &m_iDrawDepth, iSamples, iWidth, iHeight) && ok;
    // The window has no depth buffer: without multisampling the scene always has a target of its own.
    if (iSamples <= 1) {
        ok = MakeSampledTarget(m_iSceneFbo, m_iSceneColor, m_iSceneDepth, m_iSceneWidth, m_iSceneHeight) && ok;
        ok = BuildStretch() && ok;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlFrameTarget::BuildStretch() {
    if (m_pStretch) return true;
    auto shader = std::make_unique<GlShader>();
    if (!shader->Build("stretch", STRETCH_VERTEX, STRETCH_FRAGMENT)) return false;
    shader->Use();
    glUniform1i(shader->Uniform("uScene"), 0);
    glGenVertexArrays(1, &m_iStretchVao);
    m_pStretch = std::move(shader);
    return true;
}

void GlFrameTarget::Stretch() const {
    // Drawn, not blitted: a software rasteriser blits a scaled frame at a third more cost than it samples a texture.
    if (!m_pStretch) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_pStretch->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_iSceneColor);
    glBindVertexArray(m_iStretchVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlFrameTarget::BindScene() const { glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo ? m_iDrawFbo : m_iSceneFbo); }

void GlFrameTarget::BindOverlay() const {
    if (m_iDrawFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, FrameFbo());
        glViewport(0, 0, m_iWidth, m_iHeight);
        Stretch();
    }
    glViewport(0, 0, m_iWidth, m_iHeight);
}

void GlFrameTarget::Present(int iWindowWidth, int iWindowHeight) {
    if (m_iDrawFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iDrawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iKeptFbo);
        glBlitFramebuffer(0, 0, m_iWidth, m_iHeight, 0, 0, m_iWidth, m_iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iKeptFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_iWidth, m_iHeight, 0, 0, iWindowWidth, iWindowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_bHasFrame = m_bHasFrame || FrameFbo() == m_iKeptFbo;
    m_bKeepNext = false;
}

bool GlFrameTarget::ReadLastFrame(RgbaImage& kOut) const {
    if (!m_bHasFrame) return false;
    kOut.width = m_iWidth;
    kOut.height = m_iHeight;
    kOut.pixels.resize(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iKeptFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, kOut.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(m_iWidth) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < m_iHeight / 2; ++y) {
        uint8_t* top = kOut.pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = kOut.pixels.data() + static_cast<size_t>(m_iHeight - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // The frame is opaque on screen whatever alpha the blending left behind.
    for (size_t i = 3; i < kOut.pixels.size(); i += 4) kOut.pixels[i] = 255;
    return true;
}

}  // namespace vornith::engine::sdl
