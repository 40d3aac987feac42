/*
 * Carries the game's requests to the operating system and the system's state changes to listeners.
 * OpenURL checks a link, starts the opener through a replaceable spawner and remembers the child,
 * which a hook in the BackendEvents phase collects once it has ended. Reachability is cached
 * between checks, and pause and quit changes go out through Notify.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/NetworkInterfaces.h"

extern char** environ;

namespace vornith::engine {

namespace {

constexpr float REACHABILITY_CHECK_SECONDS = 2.0f;

std::string Lower(std::string_view text) {
    // tolower needs a value in the unsigned char range, hence the lambda's parameter type.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

template <class Listeners, class... Args>
void Notify(const Listeners& listeners, Args... args) {
    // A listener may remove itself or others while we go.
    std::vector<int> ids;
    // Ids are collected first and looked up again before each call, so a listener removed
    // meanwhile is skipped and one added meanwhile waits for the next round. The map's order makes
    // calls follow the order of adding.
    for (const auto& [id, listener] : listeners) ids.push_back(id);
    for (int id : ids) {
        const auto it = listeners.find(id);
        if (it != listeners.end()) it->second(args...);
    }
}

}  // namespace

Platform::Platform(World& world) : m_kWorld(world) {
    // The hook captures this, so the destructor has to remove it before the object goes.
    m_iHookId = world.AddPhaseHook(FramePhase::BackendEvents, [this] { ReapChildren(); });
}

Platform::~Platform() {
    m_kWorld.RemovePhaseHook(m_iHookId);
    ReapChildren();
}

bool Platform::IsAllowedURL(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto") return !rest.empty();
    return false;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsAllowedURL(url)) {
        LogError("OpenURL refused: only http, https and mailto links are opened");
        return false;
    }
    const pid_t child = m_kSpawner({m_strOpener, std::string(url)});
    if (child < 0) {
        LogError("OpenURL: could not start " + m_strOpener);
        return false;
    }
    // A spawner may return 0 for "nothing to wait for"; such an id must not reach waitpid, where 0
    // means any child of the process group.
    if (child > 0) m_kChildren.push_back(child);
    return true;
}

// The pointers in args borrow argv's strings and hold for the spawn call. The list must end in a
// null pointer.
pid_t Platform::SpawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // Returns the error code itself instead of setting errno, which is why rc is given to
    // strerror.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LogError("Cannot start " + argv[0] + ": " + std::strerror(rc));
        return -1;
    }
    return pid;
}

void Platform::ReapChildren() {
    // WNOHANG keeps the frame from blocking: 0 means still running, and the id stays. ECHILD means
    // there is no such child to wait for any more, so the id is dropped too.
    std::erase_if(m_kChildren, [](pid_t child) {
        int status = 0;
        const pid_t rc = ::waitpid(child, &status, WNOHANG);
        return rc == child || (rc < 0 && errno == ECHILD);
    });
}

bool Platform::IsNetworkReachable() {
    if (m_kForcedReachable) return *m_kForcedReachable;
    const float now = m_kWorld.time().realtimeSinceStartup();
    // A negative time means never checked. After a check at 10.0 s the cached answer holds until
    // 12.0 s.
    if (m_fNextReachabilityCheck < 0 || now >= m_fNextReachabilityCheck) {
        m_bReachable = SystemReachable();
        m_fNextReachabilityCheck = now + REACHABILITY_CHECK_SECONDS;
    }
    return m_bReachable;
}

bool Platform::SystemReachable() { return HasReachableInterface(); }

void Platform::SetPaused(bool bPaused) {
    // Repeated reports of the same state neither log nor reach the listeners.
    if (m_bPaused == bPaused) return;
    m_bPaused = bPaused;
    Log(bPaused ? "Application paused" : "Application resumed");
    Notify(m_kPauseListeners, bPaused);
}

int Platform::AddPauseListener(PauseListener listener) {
    // Pause and quit listeners draw from one counter, so an id is never shared between the two
    // maps.
    const int id = m_iNextListenerId++;
    m_kPauseListeners.emplace(id, std::move(listener));
    return id;
}

void Platform::RemovePauseListener(int iListenerId) { m_kPauseListeners.erase(iListenerId); }

void Platform::Quit() { m_kWorld.RequestQuit(); }

void Platform::Restart() {
    m_bRestart = true;
    m_kWorld.RequestQuit();
}

void Platform::NotifyQuitting() {
    if (m_bQuitNotified) return;
    // Set before the listeners run, so a listener that calls back in here returns at once.
    m_bQuitNotified = true;
    Notify(m_kQuitListeners);
}

int Platform::AddQuitListener(QuitListener listener) {
    const int id = m_iNextListenerId++;
    m_kQuitListeners.emplace(id, std::move(listener));
    return id;
}

void Platform::RemoveQuitListener(int iListenerId) { m_kQuitListeners.erase(iListenerId); }

}  // namespace vornith::engine
