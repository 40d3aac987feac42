#pragma once

#include <filesystem>
#include <string>

namespace vornith::app {

// One player's folder: preferences and logs. Created owner-only when missing, and held with a lock so
// that two clients never share a store; clients side by side each get their own folder.
class Profile {
public:
    Profile() = default;
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // $XDG_DATA_HOME/vornith/default, or ~/.local/share/vornith/default; empty when neither is known.
    static std::filesystem::path DefaultFolder();

    // Creates (if needed) and locks the folder. False with the reason in error() when it cannot.
    bool Open(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return m_kFolder; }
    const std::string& error() const { return m_strError; }

private:
    bool Fail(std::string reason);

    std::filesystem::path m_kFolder;
    std::string m_strError;
    int m_iLockFd = -1;
};

}  // namespace vornith::app
