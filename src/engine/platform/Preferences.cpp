/*
 * Stores typed values under string keys in a one-table SQLite file. Open checks the store and
 * prepares statements that later calls reuse, so each use must end with a reset. The first write
 * opens a transaction, further writes join it, and Save commits them together; Close saves before
 * it lets go. Reads use the same connection and therefore see writes not yet saved.
 */
#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace vornith::engine {

namespace {

// Creates the store file readable by its owner only, before SQLite opens it; SQLite gives its WAL and
// shared-memory files the same mode.
bool CreatePrivateFile(const std::filesystem::path& path, std::string& error) {
    // An existing file is opened with its content kept. O_NOFOLLOW makes the call fail if the last
    // part of the path is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ok = false;
    }
    // The mode given to open applies only to a new file, so an existing one is tightened here:
    // 0644 & 077 = 044 is not zero, and the file becomes 0600.
    if (ok && (info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the key's bytes must stay put
// until Release.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// The reset ends the statement's run so that it can be bound again; clearing the bindings drops
// pointers into the caller's text.
void Release(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace

Preferences::~Preferences() { Close(); }

bool Preferences::Open(const std::filesystem::path& folder) {
    // Saves and closes a store that is still open, so Open can be called again for another folder.
    Close();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        m_kPath.clear();
        return Fail("the folder " + folder.string() + " does not exist");
    }
    m_kPath = folder / FILE_NAME;
    std::string error;
    if (!CreatePrivateFile(m_kPath, error)) return Fail("cannot create " + m_kPath.string() + ": " + error);
    // Has no create flag, since the file exists by now. NOMUTEX leaves out SQLite's lock on the
    // connection, so two threads must not use it at the same time.
    if (sqlite3_open_v2(m_kPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even on failure; it holds the reason and still
        // has to be closed. It is null only when memory ran out.
        const std::string reason = m_pDb ? sqlite3_errmsg(m_pDb) : "out of memory";
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        return Fail("cannot open " + m_kPath.string() + ": " + reason);
    }
    // Waits up to 2 seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(m_pDb, 2000);

    // journal_mode answers with the mode now in force and may keep the old one without an error,
    // so the returned word is compared.
    bool ok = PragmaSays("PRAGMA journal_mode=WAL", "wal", "cannot switch the store to WAL") &&
              PragmaSays("PRAGMA quick_check", "ok", "the store is damaged; it is left untouched");
    ok = ok && Exec("PRAGMA synchronous=FULL") &&
         Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    // Must follow the CREATE TABLE, because preparing a statement looks the table up. The chain
    // stops at the first failure.
    ok = ok && (m_pSelect = Prepare("SELECT kind, value FROM prefs WHERE key = ?1")) &&
         (m_pUpsert = Prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value")) &&
         (m_pDelete = Prepare("DELETE FROM prefs WHERE key = ?1")) && (m_pDeleteAll = Prepare("DELETE FROM prefs")) &&
         (m_pBegin = Prepare("BEGIN IMMEDIATE")) && (m_pCommit = Prepare("COMMIT"));
    if (!ok) {
        // Statements go first, since sqlite3_close refuses a connection that still has some.
        // Finalizing a null one does nothing, so a half-built set is fine.
        FinalizeAll();
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        return false;
    }
    m_strLastError.clear();
    return true;
}

void Preferences::Close() {
    if (!m_pDb) return;
    // If this commit fails, closing the connection rolls the pending changes back.
    Save();
    FinalizeAll();
    sqlite3_close(m_pDb);
    m_pDb = nullptr;
    m_bInTransaction = false;
}

void Preferences::FinalizeAll() {
    for (sqlite3_stmt** statement : {&m_pSelect, &m_pUpsert, &m_pDelete, &m_pDeleteAll, &m_pBegin, &m_pCommit}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

// Records and logs the reason, and returns false so that callers can write "return Fail(...)".
bool Preferences::Fail(std::string_view what) {
    m_strLastError = "Preferences: " + std::string(what);
    LogError(m_strLastError);
    return false;
}

bool Preferences::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // Copied before the message is freed; sqlite3_free accepts null.
    const std::string reason = message ? message : sqlite3_errmsg(m_pDb);
    sqlite3_free(message);
    return Fail(std::string(sql) + ": " + reason);
}

// Compares the first column of the first row with the expected word. The text belongs to the
// statement, so the comparison comes before finalize.
bool Preferences::PragmaSays(const char* sql, std::string_view expected, std::string_view failure) {
    sqlite3_stmt* statement = Prepare(sql);
    if (!statement) return false;
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    const auto* text = row ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : nullptr;
    const bool ok = text && expected == text;
    sqlite3_finalize(statement);
    if (!ok) Fail(m_kPath.string() + ": " + std::string(failure) + " (" + sqlite3_errmsg(m_pDb) + ")");
    return ok;
}

sqlite3_stmt* Preferences::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_pDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(std::string(sql) + ": " + sqlite3_errmsg(m_pDb));
        return nullptr;
    }
    return statement;
}

// On true the statement still stands on its row, so the caller can read the value from column 1
// and must then call Release. A key stored with another kind counts as missing: GetInt on a stored
// float returns the default.
bool Preferences::Lookup(std::string_view key, Kind eKind) {
    if (!m_pDb) return false;
    BindKey(m_pSelect, key);
    const int rc = sqlite3_step(m_pSelect);
    if (rc == SQLITE_ROW) return sqlite3_column_int(m_pSelect, 0) == static_cast<int>(eKind);
    if (rc != SQLITE_DONE) Fail("reading " + std::string(key) + ": " + sqlite3_errmsg(m_pDb));
    return false;
}

int32_t Preferences::GetInt(std::string_view key, int32_t iDefault) {
    const int32_t value = Lookup(key, Kind::Int) ? sqlite3_column_int(m_pSelect, 1) : iDefault;
    // The value is read first, as the reset invalidates the row. With the store closed there is no
    // statement to release.
    if (m_pDb) Release(m_pSelect);
    return value;
}

float Preferences::GetFloat(std::string_view key, float fDefault) {
    const float value = Lookup(key, Kind::Float) ? static_cast<float>(sqlite3_column_double(m_pSelect, 1)) : fDefault;
    if (m_pDb) Release(m_pSelect);
    return value;
}

std::string Preferences::GetString(std::string_view key, std::string_view strDefault) {
    std::string value(strDefault);
    if (Lookup(key, Kind::String)) {
        // Length comes from sqlite3_column_bytes, so text with a zero byte inside returns whole.
        // The pointer is null for a stored NULL, which reads as an empty string.
        const auto* text = static_cast<const char*>(sqlite3_column_blob(m_pSelect, 1));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_pSelect, 1)));
    }
    if (m_pDb) Release(m_pSelect);
    return value;
}

// Does not look at the kind, so it can be true where a getter still returns its default.
bool Preferences::HasKey(std::string_view key) {
    if (!m_pDb) return false;
    BindKey(m_pSelect, key);
    const bool found = sqlite3_step(m_pSelect) == SQLITE_ROW;
    Release(m_pSelect);
    return found;
}

// Called by every change before it touches a statement. Without an open store the change is
// dropped with a log line.
bool Preferences::BeginWrite() {
    if (!m_pDb) {
        LogError("Preferences: not open; the change is not kept");
        return false;
    }
    if (m_bInTransaction) return true;
    // BEGIN IMMEDIATE takes the write lock right away, so a conflict with another writer shows
    // here and not halfway through the changes.
    const int rc = sqlite3_step(m_pBegin);
    sqlite3_reset(m_pBegin);
    if (rc != SQLITE_DONE) return Fail(std::string("cannot start writing: ") + sqlite3_errmsg(m_pDb));
    m_bInTransaction = true;
    return true;
}

// Runs a bound statement once and releases it whether or not it succeeded, so the next call finds
// it ready.
bool Preferences::Finish(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    Release(statement);
    if (rc == SQLITE_DONE) return true;
    return Fail(std::string(what) + " " + std::string(key) + ": " + sqlite3_errmsg(m_pDb));
}

// Uses only the value that matches eKind; the setters pass fillers for the others. The text is
// bound without a copy and must live until Finish returns.
void Preferences::Write(std::string_view key, Kind eKind, int32_t iValue, double dValue, std::string_view text) {
    if (!BeginWrite()) return;
    BindKey(m_pUpsert, key);
    sqlite3_bind_int(m_pUpsert, 2, static_cast<int>(eKind));
    switch (eKind) {
        case Kind::Int: sqlite3_bind_int(m_pUpsert, 3, iValue); break;
        case Kind::Float: sqlite3_bind_double(m_pUpsert, 3, dValue); break;
        case Kind::String:
            sqlite3_bind_text(m_pUpsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
    }
    Finish(m_pUpsert, "writing", key);
}

void Preferences::SetInt(std::string_view key, int32_t iValue) { Write(key, Kind::Int, iValue, 0, {}); }

void Preferences::SetFloat(std::string_view key, float fValue) { Write(key, Kind::Float, 0, fValue, {}); }

void Preferences::SetString(std::string_view key, std::string_view value) { Write(key, Kind::String, 0, 0, value); }

// Deleting a key that is not there is no error, as the statement still ends with SQLITE_DONE.
void Preferences::DeleteKey(std::string_view key) {
    if (!BeginWrite()) return;
    BindKey(m_pDelete, key);
    Finish(m_pDelete, "deleting", key);
}

void Preferences::DeleteAll() {
    if (BeginWrite()) Finish(m_pDeleteAll, "deleting", "all keys");
}

bool Preferences::Save() {
    if (!m_pDb) return false;
    // Nothing was written since the last commit, which counts as saved.
    if (!m_bInTransaction) return true;
    const int rc = sqlite3_step(m_pCommit);
    sqlite3_reset(m_pCommit);
    if (rc == SQLITE_DONE) {
        m_bInTransaction = false;
        return true;
    }
    // A commit that fails because the store is busy leaves the transaction open, and the flag
    // stays set so that a later Save tries again. Autocommit being on shows that SQLite has
    // already ended it.
    Fail(std::string("saving: ") + sqlite3_errmsg(m_pDb));
    // Some failures roll the transaction back on their own; the unsaved changes are gone then.
    if (sqlite3_get_autocommit(m_pDb)) m_bInTransaction = false;
    return false;
}

}  // namespace vornith::engine
