/*
 * Runs an X server as a child process and points this process's environment at it. Start forks,
 * the child becomes Xvfb, and the parent reads the display number from a pipe until the newline or
 * the deadline. The destructor ends and reaps the child, also after a Start that failed while
 * waiting. Start must come before SDL's video is initialised, since SDL reads these variables
 * then.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vornith::test {

namespace {

constexpr int kStartTimeoutMs = 10000;

}  // namespace

XvfbDisplay::~XvfbDisplay() {
    // A pid of -1 passed to kill would signal every process this one may signal.
    if (m_iPid <= 0) return;
    kill(m_iPid, SIGTERM);
    int status = 0;
    waitpid(m_iPid, &status, 0);
}

bool XvfbDisplay::Start(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        m_strReason = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // Only the read end closes on exec; Xvfb must inherit the write end.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Xvfb picks a free display number itself and writes it to this descriptor.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers reach into args, which must stay unchanged until the exec.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    m_iPid = fork();
    if (m_iPid == 0) {
        // The server goes with this test process, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl, the signal would never come.
        if (getppid() != parent) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's copy closed, a dying child gives end of file here instead of a full wait.
    close(fds[1]);
    if (m_iPid < 0) {
        close(fds[0]);
        m_strReason = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return false;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (number.empty() || number.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        // A negative timeout would make poll wait forever.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    // Digits without the newline may be only part of the number.
    if (number.empty() || number.back() != '\n') {
        m_strReason = "Xvfb did not start or never reported a display (is the xvfb package installed?)";
        return false;
    }
    number.pop_back();
    m_strDisplay = ":" + number;
    setenv("DISPLAY", m_strDisplay.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

}  // namespace vornith::test
