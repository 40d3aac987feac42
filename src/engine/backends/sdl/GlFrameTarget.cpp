#include "engine/backends/sdl/GlFrameTarget.h"

#include <algorithm>
#include <cstring>

namespace vornith::engine::sdl {

int DefaultMultisample(std::string_view renderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (renderer.find(software) != std::string_view::npos) return 1;
    return 4;
}

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
    const GLuint fbos[] = {m_iDrawFbo, m_iResolveFbo};
    const GLuint rbos[] = {m_iDrawColor, m_iDrawDepth, m_iResolveColor};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbos)
        if (r) glDeleteRenderbuffers(1, &r);
    m_iDrawFbo = m_iResolveFbo = m_iDrawColor = m_iDrawDepth = m_iResolveColor = 0;
    m_bHasFrame = false;
}

bool GlFrameTarget::Resize(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_iWidth && height == m_iHeight && samples == m_iSamples && m_iResolveFbo) return true;
    Release();
    m_iWidth = width;
    m_iHeight = height;
    m_iSamples = samples;
    const auto storage = [&](GLuint& rbo, GLenum format, int sampleCount) {
        glGenRenderbuffers(1, &rbo);
        glBindRenderbuffer(GL_RENDERBUFFER, rbo);
        if (sampleCount > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    // Without multisampling the frame is drawn straight into the kept one: a full-screen copy less per frame.
    glGenFramebuffers(1, &m_iResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_iResolveFbo);
    storage(m_iResolveColor, GL_RGBA8, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_iResolveColor);
    if (samples <= 1) {
        storage(m_iDrawDepth, GL_DEPTH24_STENCIL8, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_iDrawDepth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples > 1) {
        glGenFramebuffers(1, &m_iDrawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo);
        storage(m_iDrawColor, GL_RGBA8, samples);
        storage(m_iDrawDepth, GL_DEPTH24_STENCIL8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_iDrawColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_iDrawDepth);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlFrameTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_iDrawFbo ? m_iDrawFbo : m_iResolveFbo);
}

void GlFrameTarget::Present(int windowWidth, int windowHeight) {
    if (m_iDrawFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iDrawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iResolveFbo);
        glBlitFramebuffer(0, 0, m_iWidth, m_iHeight, 0, 0, m_iWidth, m_iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iResolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_iWidth, m_iHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_bHasFrame = true;
}

bool GlFrameTarget::ReadLastFrame(RgbaImage& out) const {
    if (!m_bHasFrame) return false;
    out.width = m_iWidth;
    out.height = m_iHeight;
    out.pixels.resize(static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iResolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(m_iWidth) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < m_iHeight / 2; ++y) {
        uint8_t* top = out.pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = out.pixels.data() + static_cast<size_t>(m_iHeight - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // The frame is opaque on screen whatever alpha the blending left behind.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

}  // namespace vornith::engine::sdl
