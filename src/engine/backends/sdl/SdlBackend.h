#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Backend.h"
#include "engine/backends/sdl/SdlInput.h"

struct SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace vornith::engine {
class Screen;
}

namespace vornith::engine::sdl {

class UiRenderer;

struct FrameStats {
    int frames = 0;
    // Seconds spent from the start of the Render phase until the swap returned, last frame.
    double lastRenderSeconds = 0;
    int lastDrawCalls = 0;
};

// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, drawing the render registry
// and the UI each frame, turning window events into quit/pause/resume and SDL input into InputEvents.
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool Start(World& world, const BackendOptions& options) override;
    void Shutdown() override;
    bool SaveScreenshot(const std::string& path) override;
    const char* Name() const override { return "sdl"; }

    // Settings read by Start.
    void SetContentDirectory(std::string directory) { m_strContentDir = std::move(directory); }
    void SetFontDirectory(std::string directory) { m_strFontDir = std::move(directory); }
    // Multisampling of the 3-D scene (1 = none).
    void SetMultisample(int samples) { m_iSamples = samples; }
    // Frames per second at most (0 = as fast as it goes); vsync comes on top when the display has it.
    void SetFrameRateLimit(int fps) { m_iFpsLimit = fps; }

    // Called with true when the window is minimised or loses focus, false when it is back.
    void SetPauseListener(std::function<void(bool paused)> listener) { m_fnPause = std::move(listener); }
    // Every pointer, key and text event, in the order they came.
    void SetInputListener(std::function<void(const InputEvent&)> listener) { m_fnInput = std::move(listener); }
    // Draws on top of the scene each frame (after the UI canvas).
    void SetOverlayPainter(std::function<void(UiRenderer&)> painter) { m_fnOverlay = std::move(painter); }
    // Typed-text events on or off (on while an input field has focus).
    void SetTextInputActive(bool active);

    bool paused() const { return m_bMinimised || !m_bFocused; }
    const FrameStats& stats() const { return m_kStats; }
    // Null before Start or after Shutdown.
    UiRenderer* ui();

private:
    struct Gpu;
    void PumpEvents();
    void HandleWindowEvent(const SDL_Event& event);
    void RenderFrame();
    void RefreshScreen();
    void UpdatePause(bool wasPaused);
    std::string FindContent(const std::string& relative) const;

    World* m_pWorld = nullptr;
    Screen* m_pScreen = nullptr;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    std::unique_ptr<Gpu> m_pGpu;
    SdlInputTranslator m_kInput;
    int m_aHooks[2] = {0, 0};
    std::string m_strContentDir;
    std::string m_strFontDir;
    int m_iSamples = 4;
    int m_iFpsLimit = 60;
    bool m_bVideoStarted = false;
    bool m_bMinimised = false;
    bool m_bFocused = true;
    double m_dNextFrameAt = 0;
    std::function<void(bool)> m_fnPause;
    std::function<void(const InputEvent&)> m_fnInput;
    std::function<void(UiRenderer&)> m_fnOverlay;
    FrameStats m_kStats;
};

}  // namespace vornith::engine::sdl
