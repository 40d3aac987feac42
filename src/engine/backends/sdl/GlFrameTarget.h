#pragma once

#include <epoxy/gl.h>

#include <string_view>

#include "engine/backends/sdl/PngFile.h"

namespace vornith::engine::sdl {

// Samples per pixel for a GL renderer (its GL_RENDERER text): four on graphics hardware; none on a software
// rasteriser, where four halve the frame rate and two cost as much as four.
int DefaultMultisample(std::string_view renderer);

// Where a frame is drawn before it reaches the window: a multisampled colour and depth target,
// resolved into a plain one that keeps the last finished frame for screenshots (without multisampling, the
// plain one is drawn into directly).
class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changes. False when GL refuses.
    bool Resize(int width, int height, int samples);
    void BindForDrawing() const;
    // Resolves the drawn frame and copies it to the window's framebuffer.
    void Present(int windowWidth, int windowHeight);
    // The last presented frame, top row first; false before the first one.
    bool ReadLastFrame(RgbaImage& out) const;

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }

private:
    void Release();

    int m_iWidth = 0, m_iHeight = 0, m_iSamples = 0;
    GLuint m_iDrawFbo = 0, m_iDrawColor = 0, m_iDrawDepth = 0;
    GLuint m_iResolveFbo = 0, m_iResolveColor = 0;
    bool m_bHasFrame = false;
};

}  // namespace vornith::engine::sdl
