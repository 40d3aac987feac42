/*
 * Finds, creates and locks the folder that holds one client's data. Open makes the path absolute,
 * creates missing folders, then takes an exclusive lock on a file inside, which lasts until the
 * destructor closes the descriptor. Failures go through Fail, which stores the reason and returns
 * false.
 */
#include "app/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vornith::app {

namespace {

constexpr const char* LOCK_FILE = "client.lock";

// Like mkdir -p, but every folder it makes is the owner's only.
bool MakeFolders(const std::filesystem::path& folder, std::string& error) {
    // Builds the path up one part at a time: for /a/b it tries /, /a, then /a/b. A part that
    // exists is accepted whatever it is, which is why the whole path is checked to be a folder
    // afterwards.
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = "cannot create " + built.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

Profile::~Profile() {
    if (m_iLockFd >= 0) ::close(m_iLockFd);
}

std::filesystem::path Profile::DefaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are ignored, since they would depend on the working directory.
    if (dataHome && dataHome[0] == '/') return std::filesystem::path(dataHome) / "vornith" / "default";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "vornith" / "default";
    return {};
}

bool Profile::Fail(std::string reason) {
    m_strError = std::move(reason);
    return false;
}

bool Profile::Open(const std::filesystem::path& folder) {
    if (folder.empty()) return Fail("no profile folder: HOME is not set; pass --profile DIR");
    std::error_code ec;
    m_kFolder = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return Fail("bad profile folder " + folder.string() + ": " + ec.message());
    std::string error;
    if (!MakeFolders(m_kFolder, error)) return Fail(error);

    const std::filesystem::path lockPath = m_kFolder / LOCK_FILE;
    m_iLockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_iLockFd < 0) return Fail("cannot open " + lockPath.string() + ": " + std::strerror(errno));
    // Non-blocking, so a second client gets an error instead of waiting. The lock counts, not the
    // file, so a leftover client.lock blocks nobody.
    if (::flock(m_iLockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(m_iLockFd);
        // Back to -1, so the destructor doesn't close it again.
        m_iLockFd = -1;
        if (busy)
            return Fail("the profile " + m_kFolder.string() +
                        " is in use by another Vornith client; give each client its own --profile DIR");
        return Fail("cannot lock " + lockPath.string() + ": " + std::strerror(errno));
    }
    return true;
}

}  // namespace vornith::app
