#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/core/World.h"

namespace vornith::engine {

// What the game asks of the operating system: opening links in other applications, whether the network
// is there, being sent to the background and back, and quitting.
class Platform : public Service {
public:
    // Starts a program from an argument vector (argv[0] is the program, looked up on PATH). Returns the
    // child's process id (0 when there is no child to wait for), or -1 when it could not be started.
    using Spawner = std::function<pid_t(const std::vector<std::string>& argv)>;
    using PauseListener = std::function<void(bool bPaused)>;
    using QuitListener = std::function<void()>;

    static constexpr const char* DEFAULT_OPENER = "xdg-open";

    explicit Platform(World& world);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Hands an http, https or mailto link to the desktop's opener as one argument, never through a shell.
    // False, with a log line, for any other scheme or when the opener cannot be started.
    bool OpenURL(std::string_view url);
    static bool IsAllowedURL(std::string_view url);
    void SetOpener(std::string program) { m_strOpener = std::move(program); }
    void SetSpawner(Spawner spawner) { m_kSpawner = std::move(spawner); }
    // posix_spawnp with stdin from /dev/null; the default spawner.
    static pid_t SpawnProcess(const std::vector<std::string>& argv);
    // Children started by OpenURL that have not been reaped yet.
    size_t RunningChildren() const { return m_kChildren.size(); }

    // True when some network interface other than loopback is up with an address (checked at most every
    // two seconds), or the forced value.
    bool IsNetworkReachable();
    // Forces the answer (tests, or a local server on loopback); nullopt asks the system again.
    void SetNetworkReachable(std::optional<bool> forced) { m_kForcedReachable = forced; }

    // The backend reports the game being hidden (minimised, focus lost) and shown again.
    void SetPaused(bool bPaused);
    bool isPaused() const { return m_bPaused; }
    int AddPauseListener(PauseListener listener);
    void RemovePauseListener(int iListenerId);

    // Asks the frame loop to end after this frame.
    void Quit();
    // Asks the frame loop to end after this frame and the app to start again from its loading screen.
    void Restart();
    bool restartRequested() const { return m_bRestart; }
    // Called by the app once, when the frame loop has ended and before anything is torn down.
    void NotifyQuitting();
    int AddQuitListener(QuitListener listener);
    void RemoveQuitListener(int iListenerId);

private:
    void ReapChildren();
    static bool SystemReachable();

    World& m_kWorld;
    int m_iHookId = 0;
    std::string m_strOpener = DEFAULT_OPENER;
    Spawner m_kSpawner = &Platform::SpawnProcess;
    std::vector<pid_t> m_kChildren;

    std::optional<bool> m_kForcedReachable;
    bool m_bReachable = false;
    float m_fNextReachabilityCheck = -1;

    bool m_bPaused = false;
    bool m_bQuitNotified = false;
    bool m_bRestart = false;
    int m_iNextListenerId = 1;
    std::map<int, PauseListener> m_kPauseListeners;
    std::map<int, QuitListener> m_kQuitListeners;
};

}  // namespace vornith::engine
