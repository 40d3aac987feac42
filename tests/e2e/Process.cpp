/*
 * Runs a child program for end-to-end tests and offers helpers that watch its output file. The
 * constructor spawns the child with its output sent to a file. Wait polls until the exit status
 * has been collected, and Kill, Terminate and the destructor build on it, sharing m_iPid,
 * m_bReaped and m_iStatus. WaitForText rereads the file through ReadFile and CountOf until a text
 * has appeared often enough, and FreePort supplies a port number for a server.
 */
#include "Process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vornith::e2e {

Process::Process(std::vector<std::string> argv, std::filesystem::path output,
                 const std::filesystem::path& kWorkingDirectory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so stdout must be open before the
    // dup2 makes stderr share it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // After the output is open, so a relative output path means the same file as for the caller.
    if (!kWorkingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, kWorkingDirectory.c_str());
    std::vector<char*> args;
    // argv was taken by value, so these writable pointers stay valid until the spawn below.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // args[0] is used as a path, with no search through PATH. A failed spawn resets the pid to -1,
    // which Started() reports as false.
    if (posix_spawn(&m_iPid, args[0], &actions, nullptr, args.data(), environ) != 0) m_iPid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
    if (Started() && !m_bReaped) Kill();
}

int Process::Wait(std::chrono::milliseconds kTimeout) {
    if (!Started()) return -1;
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!m_bReaped) {
        // With WNOHANG waitpid returns 0 while the child still runs, so the loop can check the
        // deadline between polls.
        const pid_t r = waitpid(m_iPid, &m_iStatus, WNOHANG);
        if (r == m_iPid) m_bReaped = true;
        else if (std::chrono::steady_clock::now() > deadline) return -1;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The status is kept, so a Wait after the child was reaped gives the same exit code at once.
    return WIFEXITED(m_iStatus) ? WEXITSTATUS(m_iStatus) : -1;
}

void Process::Kill() {
    // A reaped pid may already belong to another process, so no signal is sent to it.
    if (!Started() || m_bReaped) return;
    kill(m_iPid, SIGKILL);
    // SIGKILL alone leaves a zombie; waiting collects it.
    Wait(std::chrono::seconds(10));
}

int Process::Terminate(std::chrono::milliseconds kTimeout) {
    if (!Started() || m_bReaped) return Wait(kTimeout);
    kill(m_iPid, SIGTERM);
    return Wait(kTimeout);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that does not exist yet yields an empty string, so polling may start before the child
    // has created it.
    text << in.rdbuf();
    return text.str();
}

size_t CountOf(const std::string& strHaystack, const std::string& strNeedle) {
    size_t count = 0;
    // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = strHaystack.find(strNeedle); at != std::string::npos; at = strHaystack.find(strNeedle, at + 1)) ++count;
    return count;
}

bool WaitForText(const std::filesystem::path& path, const std::string& strText, size_t iCount,
                 std::chrono::milliseconds kTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (CountOf(ReadFile(path), strText) >= iCount) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace vornith::e2e
