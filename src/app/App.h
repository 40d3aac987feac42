#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "app/Profile.h"
#include "engine/core/World.h"
#include "engine/platform/Backend.h"

namespace vornith::app {

// Exit codes of the client besides 0 and the command-line parser's own.
enum ExitCode : int {
    EXIT_NO_DISPLAY = 3,
    EXIT_STARTUP_FAILED = 4,
    EXIT_SCREENSHOT_FAILED = 5,
    // The input script could not be read, or one of its steps failed.
    EXIT_SCRIPT_FAILED = 6,
};

// The client process: profile, log, the engine's services and backend, and the frame loop.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the profile and the log, creates the engine services and starts the backend. On false the
    // reason has been printed and exitCode() says what to return.
    bool StartEngine();
    // Runs frames until a quit is asked for, a signal arrives or --frames/--seconds are reached, then
    // shuts down. Returns the process exit code.
    int Run();

    engine::World& world() { return *m_pWorld; }
    engine::Backend& backend() { return *m_pBackend; }
    // The run ended because the game asked to start again from its loading screen.
    bool restartRequested() const { return m_bRestartRequested; }
    const AppOptions& options() const { return m_kOptions; }
    const std::filesystem::path& profileFolder() const { return m_kProfile.folder(); }
    int exitCode() const { return m_iExitCode; }

private:
    bool Fail(int iExitCode, const std::string& reason);
    bool StartBackend(engine::Backend& backend);
    bool StartInputScript();
    bool LoopShouldEnd(int64_t iFrames) const;
    void Shutdown();

    AppOptions m_kOptions;
    Profile m_kProfile;
    std::unique_ptr<engine::World> m_pWorld;
    engine::Backend* m_pBackend = nullptr;
    int m_iExitCode = 0;
    bool m_bRestartRequested = false;
};

}  // namespace vornith::app
