/*
 * Brings the client up, runs its frame loop and takes it down again. StartEngine goes through
 * profile, log, world, services, preferences, backend and input script in that order and stops at
 * the first failure, which Fail turns into a log line and an exit code. Run steps the world until
 * LoopShouldEnd says so and then calls Shutdown; the destructor calls it too, for an App that was
 * started but never run. The signal handler shares nothing with the loop but g_iStopSignal.
 */
#include "app/App.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppLog.h"
#include "app/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/InputScriptPlayer.h"

namespace vornith::app {

namespace {

// A signal handler may write to an object of this type, and volatile makes the loop read it
// afresh. 0 means no signal; otherwise it holds the signal's number, which Run logs.
volatile std::sig_atomic_t g_iStopSignal = 0;

void OnStopSignal(int iSignal) { g_iStopSignal = iSignal; }

// Ctrl-C and a polite kill end the loop like a quit, so the preferences are committed and the log closed.
void InstallStopSignals() {
    // The flags stay zero, so the handler remains installed after the first signal, and a blocking
    // system call may return early with EINTR instead of being restarted.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as not set.
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

App::App(AppOptions options) : m_kOptions(std::move(options)) {}

App::~App() { Shutdown(); }

// The result is always false, so a failing step can log, set the exit code and leave in one return
// statement.
bool App::Fail(int iExitCode, const std::string& reason) {
    engine::LogError(reason);
    m_iExitCode = iExitCode;
    return false;
}

bool App::StartEngine() {
    const std::filesystem::path folder =
        m_kOptions.profile.empty() ? Profile::DefaultFolder() : std::filesystem::path(m_kOptions.profile);
    if (!m_kProfile.Open(folder)) return Fail(EXIT_STARTUP_FAILED, "Cannot use the profile: " + m_kProfile.error());
    const std::filesystem::path logFile =
        m_kOptions.logFile.empty() ? m_kProfile.folder() / "vornith.log" : std::filesystem::path(m_kOptions.logFile);
    std::string logError;
    // SetupLogging installs the stderr logger even when it returns false, so the reason can still
    // be logged.
    if (!SetupLogging(logFile, m_kOptions.verbose, logError)) return Fail(EXIT_STARTUP_FAILED, logError);
    engine::Log("Vornith " VORNITH_VERSION " starting; profile " + m_kProfile.folder().string());
    if (!m_kOptions.headless) {
        if (!HasDisplay())
            return Fail(EXIT_NO_DISPLAY,
                        "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play "
                        "without a window");
#if !VORNITH_HAVE_SDL_BACKEND
        // In such a build every run without --headless ends here, before the world is created.
        return Fail(EXIT_NO_DISPLAY,
                    "No display backend: this client was built without the desktop backend; run with --headless");
#endif
    }

    m_pWorld = std::make_unique<engine::World>();
    engine::World& world = *m_pWorld;
    if (m_kOptions.fixedDt) world.time().UseManualClock(static_cast<float>(*m_kOptions.fixedDt));
    engine::Backend& backend = CreateEngineServices(world, m_kOptions);
    auto& preferences = world.GetService<engine::Preferences>();
    if (!preferences.Open(m_kProfile.folder()))
        return Fail(EXIT_STARTUP_FAILED, "Cannot open the preferences: " + preferences.lastError());

    InstallStopSignals();
    // The backend goes first: if it fails, its exit code stands and no script is read.
    return StartBackend(backend) && StartInputScript();
}

bool App::StartInputScript() {
    if (m_kOptions.inputScripts.empty()) return true;
    // One script object takes the files in command-line order; origin gives the parser the name of
    // the file it is reading.
    engine::InputScript script;
    for (const std::string& file : m_kOptions.inputScripts) {
        // With an error_code a missing file becomes a logged failure instead of an exception.
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        if (error) return Fail(EXIT_SCRIPT_FAILED, "Input script " + file + ": " + error.message());
        // Checked before reading, so an oversized file is not loaded into memory.
        if (size > engine::InputScript::MAX_BYTES)
            return Fail(EXIT_SCRIPT_FAILED, "Input script " + file + ": longer than " +
                                                std::to_string(engine::InputScript::MAX_BYTES) + " bytes");
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return Fail(EXIT_SCRIPT_FAILED, "Input script " + file + ": cannot be read");
        const std::string origin = std::filesystem::path(file).filename().string();
        if (!script.Parse(text, origin)) return Fail(EXIT_SCRIPT_FAILED, "Input script " + script.error());
    }
    engine::ui::InputScriptPlayer::PictureWriter writer;
    // The lambda looks at m_pBackend on each call, so once Shutdown has cleared the pointer it
    // reports failure instead of calling a stopped backend.
    if (!m_kOptions.pictures.empty())
        writer = [this](const std::string& strPath) { return m_pBackend && m_pBackend->SaveScreenshot(strPath); };
    m_pWorld->AddService<engine::ui::InputScriptPlayer>(*m_pWorld, script.steps(), std::move(writer),
                                                        std::filesystem::path(m_kOptions.pictures));
    engine::Log("Input script: " + std::to_string(script.steps().size()) + " steps");
    return true;
}

bool App::StartBackend(engine::Backend& backend) {
    engine::BackendOptions backendOptions;
    backendOptions.width = m_kOptions.width;
    backendOptions.height = m_kOptions.height;
    // The game draws its sprites as a step of its loading screen.
    backendOptions.deferSprites = true;
    if (!backend.Start(*m_pWorld, backendOptions))
        return Fail(EXIT_NO_DISPLAY,
                    "No display found: the desktop backend could not start (see above); run with --headless to play "
                    "without a window");
    // Set only after a successful start: Shutdown takes a non-null pointer to mean a backend that
    // can save a screenshot and has to be shut down.
    m_pBackend = &backend;
    engine::Log(std::string("Backend ") + m_pBackend->Name() + " started");
    return true;
}

bool App::LoopShouldEnd(int64_t iFrames) const {
    if (m_pWorld->quitRequested() || g_iStopSignal != 0) return true;
    // Tested before each step with the number of frames already run, so --frames 3 steps the world
    // exactly three times.
    if (m_kOptions.frames && iFrames >= *m_kOptions.frames) return true;
    // With --fixed-dt the world's clock moves by that step per frame, so --seconds 10 at 0.02 ends
    // after about 500 frames, however long they really take.
    return m_kOptions.seconds && m_pWorld->time().realtimeSinceStartup() >= *m_kOptions.seconds;
}

int App::Run() {
    int64_t frames = 0;
    while (!LoopShouldEnd(frames)) {
        m_pWorld->Step();
        ++frames;
    }
    // Has to be read before Shutdown destroys the world with its services. A stop signal overrides
    // a restart the game asked for.
    m_bRestartRequested = g_iStopSignal == 0 && m_pWorld->GetService<engine::Platform>().restartRequested();
    if (m_pWorld->HasService<engine::ui::InputScriptPlayer>()) {
        const auto& player = m_pWorld->GetService<engine::ui::InputScriptPlayer>();
        if (player.state() == engine::ui::InputScriptPlayer::State::Failed) m_iExitCode = EXIT_SCRIPT_FAILED;
        // Stopped by --frames, --seconds or a signal before its end: the script did not get through.
        if (player.state() == engine::ui::InputScriptPlayer::State::Running) {
            engine::LogError("Input script: stopped before its end");
            m_iExitCode = EXIT_SCRIPT_FAILED;
        }
    }
    if (g_iStopSignal != 0) engine::Log("Stopping on signal " + std::to_string(g_iStopSignal));
    engine::Log("Frame loop ended after " + std::to_string(frames) + " frames");
    Shutdown();
    return m_iExitCode;
}

// The world pointer doubles as the mark that there is something to take down: after the first call
// it is null, and the destructor's call returns at once. world() and backend() must not be used
// after this.
void App::Shutdown() {
    if (!m_pWorld) return;
    m_pWorld->GetService<engine::Platform>().NotifyQuitting();
    if (m_pBackend) {
        // The picture is taken while the backend still runs. A failure replaces an exit code set
        // earlier, so a failed script's 6 becomes 5; Run therefore reads the code only after this
        // call.
        if (!m_kOptions.screenshot.empty() && !m_pBackend->SaveScreenshot(m_kOptions.screenshot))
            m_iExitCode = EXIT_SCREENSHOT_FAILED;
        m_pBackend->Shutdown();
        m_pBackend = nullptr;
    }
    // Scene objects go before the services they talk to, and the preferences commit when they close.
    m_pWorld.reset();
}

}  // namespace vornith::app
