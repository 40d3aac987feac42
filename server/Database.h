#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vornith::server {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite connection, used by one thread only. Write-ahead log with full sync: a commit that returned is on
// disk, so an answer sent after it never names a change that a crash or power loss could take back.
class Database {
public:
    // Creates the file, readable by its owner only, when missing.
    explicit Database(const std::filesystem::path& kPath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // For fixed statements without parameters (schema, pragmas).
    void Execute(const char* szSql);
    int64_t LastInsertId() const;
    // Rows changed by the last statement.
    int64_t Changes() const;
    sqlite3* Handle() const { return m_pDb; }
    [[noreturn]] void Fail(std::string_view strWhat) const;

private:
    sqlite3* m_pDb = nullptr;
};

// A prepared statement with bound parameters, reset after each use.
class Statement {
public:
    Statement(Database& db, const char* szSql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int iIndex, int64_t iValue);
    Statement& Bind(int iIndex, std::string_view strValue);
    // True while a row is available.
    bool Step();
    // Runs a statement that returns no rows, then resets it.
    void Run();
    void Reset();

    int64_t ColumnInt(int iColumn) const;
    std::string ColumnText(int iColumn) const;

private:
    Database& m_kDb;
    sqlite3_stmt* m_pStmt = nullptr;
};

// Resets a statement when a query scope ends, also on the way out of an exception.
class StatementScope {
public:
    explicit StatementScope(Statement& stmt) : m_kStmt(stmt) {}
    ~StatementScope() { m_kStmt.Reset(); }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    Statement& m_kStmt;
};

// BEGIN IMMEDIATE on construction; rolls back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_kDb;
    bool m_bOpen = true;
};

}  // namespace vornith::server
