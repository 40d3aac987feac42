#include "engine/backends/sdl/GlFrameTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vornith::engine::sdl {

namespace {

// Three quarters of the width and height: little more than half the pixels to fill, while outlines and the names
// over the heroes stay crisp once stretched (at a half they turn to steps and blur).
constexpr float SOFTWARE_SCENE_SCALE = 0.75f;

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

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
    const GLuint fbos[] = {m_iDrawFbo, m_iSceneFbo, m_iKeptFbo};
    const GLuint rbos[] = {m_iDrawColor, m_iDrawDepth, m_iSceneColor, m_iSceneDepth, m_iKeptColor, m_iKeptDepth};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbos)
        if (r) glDeleteRenderbuffers(1, &r);
    m_iDrawFbo = m_iSceneFbo = m_iKeptFbo = 0;
    m_iDrawColor = m_iDrawDepth = m_iSceneColor = m_iSceneDepth = m_iKeptColor = m_iKeptDepth = 0;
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
    const bool scaled = m_iSceneWidth != iWidth || m_iSceneHeight != iHeight;
    // The kept frame takes the scene itself (and needs depth for it) only when nothing comes in between.
    bool ok =
        MakeTarget(m_iKeptFbo, m_iKeptColor, iSamples <= 1 && !scaled ? &m_iKeptDepth : nullptr, 1, iWidth, iHeight);
    if (iSamples > 1) ok = MakeTarget(m_iDrawFbo, m_iDrawColor, &m_iDrawDepth, iSamples, iWidth, iHeight) && ok;
    if (scaled) ok = MakeTarget(m_iSceneFbo, m_iSceneColor, &m_iSceneDepth, 1, m_iSceneWidth, m_iSceneHeight) && ok;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlFrameTarget::BindScene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo ? m_iDrawFbo : m_iSceneFbo ? m_iSceneFbo : FrameFbo());
}

void GlFrameTarget::BindOverlay() const {
    if (m_iDrawFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo);
    } else if (m_iSceneFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iSceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameFbo());
        glBlitFramebuffer(0, 0, m_iSceneWidth, m_iSceneHeight, 0, 0, m_iWidth, m_iHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, FrameFbo());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, FrameFbo());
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
