/*
 * Ties a uniquely named directory to one object's lifetime; copying is deleted because two owners
 * would each remove the same directory.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vornith-test-XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer; on failure
        // m_kPath stays empty and nothing is removed.
        if (const char* made = ::mkdtemp(pattern.data())) m_kPath = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_kPath.empty()) std::filesystem::remove_all(m_kPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_kPath; }

private:
    std::filesystem::path m_kPath;
};
