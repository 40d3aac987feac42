#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/World.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vornith::engine {

// The player's key-value preferences: one SQLite store, prefs.db, in the profile folder. A value is
// visible to the getters as soon as it is set and durable once Save() commits it; a crash loses at most
// what was set since the last Save, never leaving a half-written store. Keys hold one type each: reading
// a key as another type gives the default. Main thread only.
class Preferences : public Service {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    Preferences() = default;
    ~Preferences() override;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Opens (creating with mode 0600) the store in the folder, which must exist. False, with the reason
    // in lastError() and the log, when it cannot; an unreadable store is left as it is.
    bool Open(const std::filesystem::path& folder);
    // Commits what is pending and closes; also done by the destructor.
    void Close();
    bool isOpen() const { return m_pDb != nullptr; }
    const std::string& lastError() const { return m_strLastError; }
    const std::filesystem::path& path() const { return m_kPath; }

    int32_t GetInt(std::string_view key, int32_t iDefault = 0);
    float GetFloat(std::string_view key, float fDefault = 0.0f);
    std::string GetString(std::string_view key, std::string_view strDefault = {});
    bool HasKey(std::string_view key);

    void SetInt(std::string_view key, int32_t iValue);
    void SetFloat(std::string_view key, float fValue);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes everything set since the last Save to storage. False (and a log line) when it could not.
    bool Save();

private:
    enum class Kind { Int = 1, Float = 2, String = 3 };

    bool Fail(std::string_view what);
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    // Binds key and runs the lookup; true when a row of the given kind is positioned.
    bool Lookup(std::string_view key, Kind eKind);
    bool BeginWrite();
    bool Finish(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    // Runs a pragma and checks the one word it answers.
    bool PragmaSays(const char* sql, std::string_view expected, std::string_view failure);
    void Write(std::string_view key, Kind eKind, int32_t iValue, double dValue, std::string_view text);
    void FinalizeAll();

    sqlite3* m_pDb = nullptr;
    sqlite3_stmt* m_pSelect = nullptr;
    sqlite3_stmt* m_pUpsert = nullptr;
    sqlite3_stmt* m_pDelete = nullptr;
    sqlite3_stmt* m_pDeleteAll = nullptr;
    sqlite3_stmt* m_pBegin = nullptr;
    sqlite3_stmt* m_pCommit = nullptr;
    bool m_bInTransaction = false;
    std::filesystem::path m_kPath;
    std::string m_strLastError;
};

}  // namespace vornith::engine
