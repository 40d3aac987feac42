#include "server/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vornith::server {

namespace {

// The store holds every player's device identity, so only its owner may read it. The file is made 0600 before
// SQLite opens it, and SQLite gives its write-ahead log and shared-memory files the same mode; companions that an
// older run left wider are narrowed too.
void MakePrivateFiles(const std::filesystem::path& kPath) {
    // The mode given here applies just to a newly created file, so an existing one is narrowed by
    // fchmod below. O_NOFOLLOW makes the open fail if the path itself is a symbolic link.
    const int fd = ::open(kPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw StorageError("cannot create database " + kPath.string() + ": " + std::strerror(errno));
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file";
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        problem = std::strerror(errno);
    ::close(fd);
    if (!problem.empty()) throw StorageError("cannot make database " + kPath.string() + " private: " + problem);
    for (const char* szSuffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = kPath.string() + szSuffix;
        struct stat companionInfo {};
        // Companions that do not exist are skipped, and lstat keeps a symbolic link from being
        // followed.
        if (::lstat(companion.c_str(), &companionInfo) != 0 || !S_ISREG(companionInfo.st_mode)) continue;
        if ((companionInfo.st_mode & 077) != 0 && ::chmod(companion.c_str(), 0600) != 0) {
            throw StorageError("cannot make " + companion.string() + " private: " + std::strerror(errno));
        }
    }
}

}  // namespace

Database::Database(const std::filesystem::path& kPath) {
    MakePrivateFiles(kPath);
    const int rc = sqlite3_open_v2(kPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed; the
        // text is copied first.
        const std::string message = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        throw StorageError("cannot open database " + kPath.string() + ": " + message);
    }
    try {
        sqlite3_busy_timeout(m_pDb, 5000);
        Statement journal(*this, "PRAGMA journal_mode=WAL");
        if (!journal.Step() || journal.ColumnText(0) != "wal") Fail("write-ahead log not available");
        journal.Reset();
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=ON");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here. The
        // journal statement is already finalized by then.
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        throw;
    }
}

Database::~Database() {
    // sqlite3_close refuses while statements are unfinalized, so each Statement must be destroyed
    // before its Database.
    if (m_pDb) sqlite3_close(m_pDb);
}

void Database::Execute(const char* szSql) {
    char* error = nullptr;
    if (sqlite3_exec(m_pDb, szSql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError(message);
    }
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(m_pDb); }

int64_t Database::Changes() const { return sqlite3_changes64(m_pDb); }

void Database::Fail(std::string_view strWhat) const {
    throw StorageError(std::string(strWhat) + ": " + sqlite3_errmsg(m_pDb));
}

Statement::Statement(Database& db, const char* szSql) : m_kDb(db) {
    if (sqlite3_prepare_v3(db.Handle(), szSql, -1, SQLITE_PREPARE_PERSISTENT, &m_pStmt, nullptr) != SQLITE_OK) {
        db.Fail(std::string("cannot prepare \"") + szSql + "\"");
    }
}

Statement::~Statement() { sqlite3_finalize(m_pStmt); }

Statement& Statement::Bind(int iIndex, int64_t iValue) {
    if (sqlite3_bind_int64(m_pStmt, iIndex, iValue) != SQLITE_OK) m_kDb.Fail("bind");
    return *this;
}

Statement& Statement::Bind(int iIndex, std::string_view strValue) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    if (sqlite3_bind_text(m_pStmt, iIndex, strValue.data(), static_cast<int>(strValue.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        m_kDb.Fail("bind");
    }
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Resetting makes the statement usable again and keeps the step's error on the connection for
    // Fail to read.
    sqlite3_reset(m_pStmt);
    m_kDb.Fail("step");
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(m_pStmt);
    // sqlite3_reset alone keeps bound values; clearing them makes a parameter left unbound next
    // time NULL instead of stale.
    sqlite3_clear_bindings(m_pStmt);
}

int64_t Statement::ColumnInt(int iColumn) const { return sqlite3_column_int64(m_pStmt, iColumn); }

std::string Statement::ColumnText(int iColumn) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, iColumn));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_pStmt, iColumn))) : std::string();
}

// IMMEDIATE takes the write lock at the start, waiting up to the 5000 ms busy timeout, rather than
// at the first write.
Transaction::Transaction(Database& db) : m_kDb(db) { m_kDb.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (m_bOpen) sqlite3_exec(m_kDb.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    m_kDb.Execute("COMMIT");
    // Reached only if COMMIT succeeded; if it throws, the flag is unchanged and the destructor can
    // still roll back.
    m_bOpen = false;
}

}  // namespace vornith::server
