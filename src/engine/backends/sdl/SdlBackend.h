#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/platform/Backend.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace vornith::engine {

class Input;
class Screen;

struct FrameStats {
    int frames = 0;
    // Seconds from the start of the Render phase until the swap returned, last frame.
    double lastRenderSeconds = 0;
    int lastDrawCalls = 0;
    int lastTriangles = 0;
    // Static mesh uploads and glyph renders so far: both stop growing once everything was seen once.
    int meshUploads = 0;
    int glyphsRendered = 0;
};

// The desktop backend: an SDL2 window with an OpenGL 3.3 core context. Each frame it turns window
// events into quit, pause and resume, feeds pointer, keys and text to the Input service, keeps the
// Screen current, draws the render registry and then the UI canvases on top.
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool Start(World& world, const BackendOptions& options) override;
    void Shutdown() override;
    bool SaveScreenshot(const std::string& path) override;
    const char* Name() const override { return "sdl"; }
    // Draws content's sprites.json into the atlas (again).
    void LoadSprites() override;

    // Settings read by Start. Content defaults to ./content, then the source tree's; fonts to the
    // system's DejaVu folder.
    void SetContentDirectory(std::string directory) { m_strContentDir = std::move(directory); }
    void SetFontDirectory(std::string directory) { m_strFontDir = std::move(directory); }
    // Multisampling of the frame (1 = none); without a call, the renderer's default (see DefaultMultisample).
    void SetMultisample(int samples) {
        m_iSamples = samples < 1 ? 1 : samples;
        m_bSamplesChosen = true;
    }
    int multisample() const { return m_iSamples; }
    // The share of the frame's width and height the 3-D scene is drawn at (the overlay stays at full size); without
    // a call, the renderer's default (see DefaultSceneScale). Takes effect without multisampling only.
    void SetSceneScale(float fScale) {
        m_fSceneScale = fScale > 0.0f && fScale < 1.0f ? fScale : 1.0f;
        m_bScaleChosen = true;
    }
    float sceneScale() const { return m_iSamples > 1 ? 1.0f : m_fSceneScale; }
    // Frames per second at most (0 = as fast as it goes); vsync comes on top when the display has it.
    void SetFrameRateLimit(int fps) { m_iFpsLimit = fps < 0 ? 0 : fps; }

    // Called with true when the window is minimised or loses focus, false when it is back. Without a
    // listener the Platform service (when there is one) is told.
    void SetPauseListener(std::function<void(bool paused)> listener) { m_fnPause = std::move(listener); }
    // Typed-text events on or off (on while an input field has focus).
    void SetTextInputActive(bool active);

    bool paused() const { return m_bMinimised || !m_bFocused; }
    const FrameStats& stats() const { return m_kStats; }

private:
    struct Gpu;
    void PumpEvents();
    void HandleWindowEvent(const SDL_Event& event);
    void SetMinimised(bool minimised);
    void SetFocused(bool focused);
    void NotifyPause(bool wasPaused);
    void RenderFrame();
    // Draws the world into the frame target, without showing it.
    void DrawFrame();
    void RefreshScreen();
    void PaceFrame(double now);
    // What the game asked of the display through the Screen service.
    void ApplyScreenRequests();
    std::string FindContent(const std::string& relative) const;

    World* m_pWorld = nullptr;
    Screen* m_pScreen = nullptr;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    std::unique_ptr<Gpu> m_pGpu;
    sdl::SdlInputTranslator m_kInput;
    int m_aHooks[2] = {0, 0};
    std::string m_strContentDir;
    std::string m_strFontDir;
    int m_iSamples = 4;
    bool m_bSamplesChosen = false;
    float m_fSceneScale = 1.0f;
    bool m_bScaleChosen = false;
    int m_iFpsLimit = 60;
    bool m_bScreenSaverOff = false;
    bool m_bVideoStarted = false;
    bool m_bMinimised = false;
    bool m_bFocused = true;
    double m_dNextFrameAt = 0;
    std::function<void(bool)> m_fnPause;
    FrameStats m_kStats;
};

}  // namespace vornith::engine
