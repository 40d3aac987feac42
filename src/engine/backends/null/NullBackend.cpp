/*
 * Runs the engine without a window: Start stores the configured screen size, turns particle paths
 * off and, for a positive rate cap, hooks a sleep into the render phase. The world must stay alive
 * until Shutdown, which removes the hook through it.
 */
#include "engine/backends/null/NullBackend.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

NullBackend::~NullBackend() { Shutdown(); }

bool NullBackend::Start(World& world, const BackendOptions& options) {
    // A repeated Start drops the earlier hook, so frames are not paced twice.
    Shutdown();
    m_pWorld = &world;
    Screen& screen = world.GetService<Screen>();
    screen.width = options.width;
    screen.height = options.height;
    m_kNextFrame = Clock::now();
    if (world.HasService<RenderRegistry>()) world.GetService<RenderRegistry>().particlePathsShown = false;
    if (m_iMaxFps > 0) m_iHookId = world.AddPhaseHook(FramePhase::Render, [this] { PaceFrame(); });
    Log("Headless backend started (" + std::to_string(options.width) + "x" + std::to_string(options.height) + ")");
    return true;
}

void NullBackend::Shutdown() {
    if (!m_pWorld) return;
    if (m_iHookId) m_pWorld->RemovePhaseHook(m_iHookId);
    m_iHookId = 0;
    m_pWorld = nullptr;
}

bool NullBackend::SaveScreenshot(const std::string& path) {
    LogError("No screenshot written to " + path + ": a headless run draws nothing");
    return false;
}

void NullBackend::PaceFrame() {
    // At 60 this is about 16.67 ms; the hook exists only for a positive cap, so nothing divides by
    // zero.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_iMaxFps));
    m_kNextFrame += period;
    const auto now = Clock::now();
    // After a stall, start afresh instead of rushing frames to catch up.
    if (m_kNextFrame < now - period) m_kNextFrame = now;
    std::this_thread::sleep_until(m_kNextFrame);
}

}  // namespace vornith::engine
