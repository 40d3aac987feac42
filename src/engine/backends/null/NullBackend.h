#pragma once

#include <chrono>
#include <string>

#include "engine/platform/Backend.h"

namespace vornith::engine {

// The headless backend: no window, no picture, no sound. The screen keeps the configured size, and frames
// are paced to a rate cap so that a headless client (or several beside a server) does not spin a core.
class NullBackend : public Backend {
public:
    static constexpr int DEFAULT_MAX_FPS = 60;

    // iMaxFps 0 runs frames back to back.
    explicit NullBackend(int iMaxFps = DEFAULT_MAX_FPS) : m_iMaxFps(iMaxFps) {}
    ~NullBackend() override;

    bool Start(World& world, const BackendOptions& options) override;
    void Shutdown() override;
    // There is no picture to write: logs and returns false.
    bool SaveScreenshot(const std::string& path) override;
    const char* Name() const override { return "null"; }

private:
    using Clock = std::chrono::steady_clock;
    void PaceFrame();

    World* m_pWorld = nullptr;
    int m_iHookId = 0;
    int m_iMaxFps;
    Clock::time_point m_kNextFrame;
};

}  // namespace vornith::engine
