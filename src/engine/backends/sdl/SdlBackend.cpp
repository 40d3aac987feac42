/*
 * Opens an SDL window with an OpenGL context and ties it to the world's frame loop through two
 * phase hooks. In the BackendEvents phase the SDL queue is drained into quit requests, pause
 * changes and Input calls; in the Render phase the scene and then the interface are drawn into a
 * frame target, presented, swapped and paced. Start builds its parts in order of dependence and
 * leaves through Shutdown when a step after the video start fails, so Shutdown has to cope with a
 * half-finished start. The minimised and focus flags together decide whether the game is paused.
 */
#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/backends/sdl/GlFrameTarget.h"
#include "engine/backends/sdl/GlyphAtlas.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SpriteAtlas.h"
#include "engine/backends/sdl/UiListPainter.h"
#include "engine/backends/sdl/UiRenderer.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine {

using namespace sdl;

namespace {

// What the allocator may keep of freed memory at the top of its heap instead of handing it back to the system.
constexpr int KEPT_FREE_BYTES = 64 << 20;

// A software rasteriser allocates its command memory afresh for every frame and frees it again; handed back to the
// system each time, it is faulted in page by page in the next frame (more than half of what the interface pass costs
// this thread).
void KeepFreedMemory() {
#ifdef __GLIBC__
    // The threshold holds for the whole process: 64 << 20 is 67,108,864 bytes (64 MiB). Without
    // glibc the function does nothing.
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
#endif
}

}  // namespace

// Everything that lives in the GL context; torn down before the context goes.
struct SdlBackend::Gpu {
    // Members are destroyed from the last to the first, so the scene and interface renderers,
    // which receive both atlases by reference in Init, go before the atlases do. Keep the atlases
    // declared above them.
    SpriteAtlas sprites;
    GlyphAtlas glyphs;
    SceneRenderer scene;
    UiRenderer ui;
    UiListPainter painter;
    ui::UIDrawList drawList;
    // Scratch space of the text measurer, so one vector serves call after call.
    std::vector<TextSpan> measureSpans;
    GlFrameTarget target;
};

// Defined here and not in the header because the unique_ptr member needs the complete Gpu type to
// destroy it.
SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Shutdown(); }

// The first root that holds the file wins: the configured directory, then content under the
// working directory, then the path compiled in. When none has it the result is still a path, below
// the configured directory or content, so a returned string is no proof that the file exists.
std::string SdlBackend::FindContent(const std::string& relative) const {
    namespace fs = std::filesystem;
    const std::string roots[] = {m_strContentDir, "content", VORNITH_CONTENT_DIR};
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        const fs::path candidate = fs::path(root) / relative;
        if (fs::is_regular_file(candidate)) return candidate.string();
    }
    return (fs::path(m_strContentDir.empty() ? "content" : m_strContentDir) / relative).string();
}

bool SdlBackend::Start(World& world, const BackendOptions& options) {
    // A second call while the window is open changes nothing and reports success, even with other
    // options.
    if (m_pWindow) return true;
    // With the two touch hints off, SDL makes no mouse events out of touches and no touches out of
    // mouse events, so one press is not reported twice. Allowing the screen saver matches
    // m_bScreenSaverOff starting as false; that hint is read while video starts and so must be set
    // before it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(std::string("Window: SDL video does not start (") + SDL_GetError() + ")");
        return false;
    }
    // From here on Shutdown owes SDL a matching quit; the failed start above returns before the
    // flag is set.
    m_bVideoStarted = true;
    KeepFreedMemory();
#ifdef VORNITH_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // These attributes act only on windows and contexts created after them, so they stay above
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene has a depth buffer of its own; a window without one lets a software rasteriser lay the scene and
    // the overlay on by its fast path for flat frames.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    m_pWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_pWindow) {
        LogError(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        Shutdown();
        return false;
    }
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (!m_pContext) {
        LogError(std::string("Window: no OpenGL 3.3 context (") + SDL_GetError() + ")");
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    // True only when vsync was asked for and SDL accepted it; the log line reports this outcome,
    // not the wish.
    const bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The defaults depend on the renderer's name, which can be read only with a current context.
    // Values chosen earlier through SetMultisample or SetSceneScale are kept.
    if (!m_bSamplesChosen) m_iSamples = DefaultMultisample(renderer);
    if (!m_bScaleChosen) m_fSceneScale = DefaultSceneScale(renderer);
    Log(std::string("Window: ") + std::to_string(options.width) + "x" + std::to_string(options.height) + ", " +
        renderer + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
        (vsync ? ", vsync" : ", no vsync") + ", " + std::to_string(m_iSamples) + "x multisampling, scene at " +
        std::to_string(static_cast<int>(std::lround(sceneScale() * 100.0f))) + " %");

    m_pGpu = std::make_unique<Gpu>();
    std::string error;
    const std::string fonts = m_strFontDir.empty() ? VORNITH_FONT_DIR : m_strFontDir;
    if (!m_pGpu->glyphs.Open(fonts, error)) {
        LogError("Window: " + error);
        Shutdown();
        return false;
    }
    // Deferred sprites begin with an atlas built from an empty list, so the renderers below can
    // already be given it; LoadSprites fills it from sprites.json later.
    if (options.deferSprites)
        m_pGpu->sprites.Build({});
    else
        m_pGpu->sprites.BuildFromFile(FindContent("sprites.json"));
    m_pGpu->sprites.Upload();
    m_pGpu->glyphs.Flush();
    if (!m_pGpu->scene.Init(m_pGpu->sprites, m_pGpu->glyphs, error) ||
        !m_pGpu->ui.Init(m_pGpu->sprites, m_pGpu->glyphs, error)) {
        LogError("Window: " + error);
        Shutdown();
        return false;
    }

    // Layouts measure with the font that draws them, in canvas units (sizes as pixels at scale one).
    ui::SetTextMeasurer([gpu = m_pGpu.get()](const std::vector<ui::TextRun>& runs, float wrapWidth, float lineSpacing) {
        // The lambda holds a bare pointer to the Gpu, so the measurer must not outlive it;
        // Shutdown clears it first.
        RunsToSpans(runs, Color::white(), Color::white(), 1.0f, gpu->measureSpans);
        return gpu->ui.MeasureText(gpu->measureSpans, wrapWidth, lineSpacing);
    });

    // Set only after the steps that can fail, so a Shutdown from a failed start finds no world and
    // leaves the hooks alone.
    m_pWorld = &world;
    m_pScreen = &world.GetService<Screen>();
    RefreshScreen();
    m_bMinimised = false;
    m_bFocused = true;
    // Zero makes PaceFrame begin its schedule at the first frame, not at a time left from an
    // earlier run.
    m_dNextFrameAt = 0;
    m_aHooks[0] = world.AddPhaseHook(FramePhase::BackendEvents, [this] { PumpEvents(); });
    m_aHooks[1] = world.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
    return true;
}

// Can run after a partial start and more than once: each handle is tested before use and cleared
// afterwards. The hooks go first, so the world no longer calls into a backend that is being taken
// down.
void SdlBackend::Shutdown() {
    if (m_pWorld) {
        for (int& hook : m_aHooks) {
            if (hook) m_pWorld->RemovePhaseHook(hook);
            hook = 0;
        }
    }
    m_pWorld = nullptr;
    m_pScreen = nullptr;
    // GL objects are deleted in whichever context is current, so this one is made current before
    // the Gpu goes and is itself deleted after it.
    if (m_pContext && m_pWindow) SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    if (m_pGpu) ui::SetTextMeasurer(nullptr);
    m_pGpu.reset();
    if (m_pContext) SDL_GL_DeleteContext(m_pContext);
    m_pContext = nullptr;
    if (m_pWindow) SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    if (m_bVideoStarted) {
        // SDL counts the starts of a subsystem, so this undoes just the one made by Start; other
        // users of video in the process keep theirs.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last one out also lets SDL release what it holds process-wide (its D-Bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    m_bVideoStarted = false;
}

void SdlBackend::LoadSprites() {
    if (!m_pGpu || !m_pContext) return;
    SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    m_pGpu->sprites.BuildFromFile(FindContent("sprites.json"));
    m_pGpu->sprites.Upload();
}

// The screen saver is switched only when the wish differs from the state last applied. A positive
// targetFrameRate replaces the limit on every pump, also one given to SetFrameRateLimit; zero or
// less leaves the limit as it is.
void SdlBackend::ApplyScreenRequests() {
    if (m_pScreen->neverSleep != m_bScreenSaverOff) {
        m_bScreenSaverOff = m_pScreen->neverSleep;
        if (m_bScreenSaverOff)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    if (m_pScreen->targetFrameRate > 0) SetFrameRateLimit(m_pScreen->targetFrameRate);
}

void SdlBackend::SetTextInputActive(bool active) {
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// The size is in drawable pixels and at least 1 by 1, so a collapsed window gives no zero-sized
// frame. dpiScale is pixels per window unit: 1600 drawable pixels over a window width of 800 give
// 2.
void SdlBackend::RefreshScreen() {
    int drawableW = 0, drawableH = 0, windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &drawableW, &drawableH);
    SDL_GetWindowSize(m_pWindow, &windowW, &windowH);
    m_pScreen->width = std::max(drawableW, 1);
    m_pScreen->height = std::max(drawableH, 1);
    m_pScreen->dpiScale = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
}

// Reports only a change of the combined state. Minimising a focused window turns paused() true and
// is reported; a focus loss after that leaves it true and is not, and the resume goes out only
// when both are undone.
void SdlBackend::NotifyPause(bool wasPaused) {
    if (paused() == wasPaused) return;
    if (paused()) {
        // Nothing stays held while the game is away.
        InputEvent lifted;
        // The translator has to forget its finger too, or it would go on ignoring the mouse and
        // new fingers. The event it fills in is dropped, as the next line releases everything in
        // Input.
        m_kInput.ReleaseFinger(lifted);
        m_pWorld->GetService<Input>().InjectReleaseAll();
    }
    if (m_fnPause)
        m_fnPause(paused());
    else
        m_pWorld->GetService<Platform>().SetPaused(paused());
}

void SdlBackend::SetMinimised(bool minimised) {
    // Read before the flag changes, since NotifyPause compares it with the new state.
    const bool wasPaused = paused();
    m_bMinimised = minimised;
    NotifyPause(wasPaused);
}

void SdlBackend::SetFocused(bool focused) {
    const bool wasPaused = paused();
    m_bFocused = focused;
    NotifyPause(wasPaused);
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_pWorld->RequestQuit(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshScreen(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        default: break;
    }
}

void SdlBackend::PumpEvents() {
    if (!m_pWindow) return;
    ApplyScreenRequests();
    // Fingers arrive as fractions of the window and are scaled by this size; mouse positions are
    // scaled by dpiScale instead.
    const Vector2 drawable{static_cast<float>(m_pScreen->width), static_cast<float>(m_pScreen->height)};
    Input& input = m_pWorld->GetService<Input>();
    SDL_Event event;
    InputEvent translated;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: m_pWorld->RequestQuit(); break;
            case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
            case SDL_APP_WILLENTERBACKGROUND: SetMinimised(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetMinimised(false); break;
            default:
                if (m_kInput.Translate(event, m_pScreen->dpiScale, drawable, translated)) Deliver(translated, input);
                break;
        }
    }
}

// Leaves the swap to the caller, which lets SaveScreenshot draw a frame without showing it. The
// overlay is bound after the scene so that the interface lands on top.
void SdlBackend::DrawFrame() {
    Gpu& gpu = *m_pGpu;
    RefreshScreen();
    const int width = m_pScreen->width, height = m_pScreen->height;
    // A failed multisampled target drops to one sample for the following frames as well.
    // sceneScale() is asked again because it depends on the sample count: with 4 samples and a
    // chosen scale of 0.75 it gives 1.0 at first and 0.75 on the retry.
    if (!gpu.target.Resize(width, height, m_iSamples, sceneScale()) && m_iSamples > 1) {
        LogWarning("Window: no multisampled frame buffer; drawing without");
        m_iSamples = 1;
        gpu.target.Resize(width, height, m_iSamples, sceneScale());
    }
    gpu.target.BindScene();
    gpu.scene.Render(m_pWorld->GetService<RenderRegistry>(), gpu.target.sceneWidth(), gpu.target.sceneHeight());
    gpu.target.BindOverlay();
    ui::BuildDrawList(*m_pWorld, gpu.drawList);
    gpu.ui.Begin(width, height);
    gpu.painter.Paint(gpu.drawList, gpu.ui);
    gpu.ui.End();
    gpu.target.Present(width, height);
}

void SdlBackend::RenderFrame() {
    if (!m_pWindow || !m_pGpu) return;
    const double started =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A minimised window is neither drawn nor swapped and its draw counters stay as they were, but
    // the frame is still timed and paced so the loop does not spin.
    if (!m_bMinimised) {
        DrawFrame();
        Gpu& gpu = *m_pGpu;
        SDL_GL_SwapWindow(m_pWindow);
        m_kStats.lastDrawCalls = gpu.scene.drawCalls() + gpu.ui.drawCalls();
        m_kStats.lastTriangles = gpu.scene.triangles() + static_cast<int>(gpu.ui.vertexCount() / 3);
        m_kStats.meshUploads = gpu.scene.meshes().uploadCount();
        m_kStats.glyphsRendered = gpu.glyphs.renderedCount();
        ++m_kStats.frames;
    }
    // Taken before PaceFrame, so the wait for the next frame does not count as render time.
    const double now =
        static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_kStats.lastRenderSeconds = now - started;
    PaceFrame(now);
}

void SdlBackend::PaceFrame(double now) {
    // To the limit while drawing, a slow tick while minimised; a late frame restarts the schedule.
    const int fps = m_bMinimised ? 10 : m_iFpsLimit;
    if (fps <= 0) return;
    const double period = 1.0 / fps;
    // The due time moves on by a period from the previous one, so small errors do not add up. At
    // 60 fps a period is about 16.7 ms: a frame due at 10.000 s and done at 10.010 s moves the due
    // time to 10.0167 s and sleeps 6 ms, while one done at 10.030 s is over a period late and
    // counts from there.
    if (m_dNextFrameAt <= 0 || now - m_dNextFrameAt > period) m_dNextFrameAt = now;
    m_dNextFrameAt += period;
    const double wait = m_dNextFrameAt - now;
    // SDL_Delay takes whole milliseconds; the cast rounds down, so the sleep asked for does not go
    // past the due time.
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    if (!m_pGpu || !m_pContext) {
        LogError("Screenshot: no window, no picture to save");
        return false;
    }
    SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    // A frame that went only to the window is drawn again, unchanged, where it can be read.
    if (m_kStats.frames > 0 && !m_pGpu->target.keepsEveryFrame()) {
        // The request must come before the draw it applies to. Nothing is swapped and the frame
        // count stays the same.
        m_pGpu->target.KeepNextFrame();
        DrawFrame();
    }
    RgbaImage image;
    if (!m_pGpu->target.ReadLastFrame(image)) {
        LogError("Screenshot: nothing has been drawn yet");
        return false;
    }
    std::string error;
    if (!WritePng(path, image, error)) {
        LogError("Screenshot: " + error);
        return false;
    }
    Log("Screenshot: " + path);
    return true;
}

}  // namespace vornith::engine
