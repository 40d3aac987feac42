#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vornith::e2e {

// A child program with its output in a file; killed (SIGKILL) if still running when destroyed.
class Process {
public:
    // Runs in kWorkingDirectory when one is given, else in this process's.
    Process(std::vector<std::string> argv, std::filesystem::path output,
            const std::filesystem::path& kWorkingDirectory = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_iPid > 0; }
    // Waits for the exit; the exit code, or -1 after the timeout or when killed by a signal.
    int Wait(std::chrono::milliseconds kTimeout);
    void Kill();
    // SIGTERM, then the exit code.
    int Terminate(std::chrono::milliseconds kTimeout);

private:
    pid_t m_iPid = -1;
    bool m_bReaped = false;
    int m_iStatus = 0;
};

std::string ReadFile(const std::filesystem::path& path);
// Polls the file until it holds iCount occurrences of strText; false after the timeout.
bool WaitForText(const std::filesystem::path& path, const std::string& strText, size_t iCount,
                 std::chrono::milliseconds kTimeout);
size_t CountOf(const std::string& strHaystack, const std::string& strNeedle);
// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreePort();

}  // namespace vornith::e2e
