#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string_view>

#include "engine/backends/sdl/GlShader.h"
#include "engine/backends/sdl/PngFile.h"

namespace vornith::engine::sdl {

// Samples per pixel for a GL renderer (its GL_RENDERER text): four on graphics hardware; none on a software
// rasteriser, where four halve the frame rate and two cost as much as four.
int DefaultMultisample(std::string_view renderer);
// The share of the frame's width and height the 3-D scene is drawn at before it is stretched to the full frame:
// all of it on graphics hardware; less on a software rasteriser, whose time goes with the pixels it fills.
float DefaultSceneScale(std::string_view renderer);
// The scene's size in pixels for a frame of this size at this scale (at least one pixel, never above the frame).
int ScaledSide(int iFrameSide, float fScale);

// Where a frame is drawn before it reaches the window. The 3-D scene goes first, at its own scale and
// multisampling; the 2-D overlay goes on top at the frame's full size. With multisampling, both are drawn into a
// multisampled target and resolved into a plain one that keeps the frame; without it, the scene is drawn into a
// target of its own and laid over the whole window, the overlay after it, and into the kept one only when asked to
// (for a picture of it). The window itself needs no depth buffer.
class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // (Re)creates the buffers when the size, sample count or scale changes. False when GL refuses. A scene scale
    // below one needs a frame without multisampling.
    bool Resize(int iWidth, int iHeight, int iSamples, float fSceneScale);
    // The next frame is also drawn into the kept one, for reading back.
    void KeepNextFrame() { m_bKeepNext = true; }
    void BindScene() const;
    // Stretches the scene to the frame's size where it was drawn smaller and binds the frame for the overlay.
    void BindOverlay() const;
    // Finishes the frame in the window (resolving it where it was multisampled).
    void Present(int iWindowWidth, int iWindowHeight);
    // The last kept frame, top row first; false before the first one.
    bool ReadLastFrame(RgbaImage& kOut) const;
    // Whether frames reach the kept target without being asked to.
    bool keepsEveryFrame() const { return m_iSamples > 1; }

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    int sceneWidth() const { return m_iSceneWidth; }
    int sceneHeight() const { return m_iSceneHeight; }

private:
    void Release();
    bool BuildStretch();
    // Draws the scene over the whole bound frame.
    void Stretch() const;
    // The frame's own target: the kept one when this frame is kept or multisampling resolves into it, else the
    // window.
    GLuint FrameFbo() const { return (m_iSamples > 1 || m_bKeepNext) ? m_iKeptFbo : 0; }

    int m_iWidth = 0, m_iHeight = 0, m_iSamples = 0;
    int m_iSceneWidth = 0, m_iSceneHeight = 0;
    float m_fSceneScale = 0;
    GLuint m_iDrawFbo = 0, m_iDrawColor = 0, m_iDrawDepth = 0;
    GLuint m_iSceneFbo = 0, m_iSceneColor = 0, m_iSceneDepth = 0;
    GLuint m_iKeptFbo = 0, m_iKeptColor = 0;
    std::unique_ptr<GlShader> m_pStretch;
    GLuint m_iStretchVao = 0;
    bool m_bKeepNext = false;
    bool m_bHasFrame = false;
};

}  // namespace vornith::engine::sdl
