#pragma once
// The backend's SQLite database: a thin owner of one connection and of its
// prepared statements (each SQL text is prepared once, on first use, and kept),
// whose values are always bound, never spliced into the SQL text. A connection
// is used by one thread at a time: the server keeps one writer behind its write
// lock and lends reader connections (query only) to the threads that read.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Backend {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    // The storage refused to grow: the disk is full or the page limit reached.
    bool Full() const { return code_ == SQLITE_FULL; }

private:
    int code_;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

class Database {
public:
    enum class Role { Writer, Reader, Checkpointer };
    // A writer opens (creating when missing) the file and makes the tables; a
    // reader opens the file the writer made and refuses to change it; a
    // checkpointer only copies the write-ahead log into the file.
    // `maxPages` (0: none) caps the file's size in pages on this connection.
    explicit Database(const std::string& path, Role role = Role::Writer, std::int64_t maxPages = 0);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement with its parameters bound in order; returns its rows.
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& parameters = {});
    void Execute(const std::string& sql, const std::vector<SqlValue>& parameters = {}) {
        Query(sql, parameters);
    }
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }

    // The first column of the first row, when there is one and it is not null.
    std::optional<std::int64_t> QueryInt(const std::string& sql,
                                         const std::vector<SqlValue>& parameters = {});
    std::optional<std::string> QueryText(const std::string& sql,
                                         const std::vector<SqlValue>& parameters = {});

    // Ends the open transaction unless SQLite ended it already (it does on some
    // failures, a full disk among them); never throws, so it is safe in a catch.
    void Rollback() noexcept;

    // Server-wide settings (maintenance, clock offset, route times, canned replies, the first start).
    std::optional<std::string> Setting(const std::string& key);
    void SetSetting(const std::string& key, const std::string& value);

private:
    sqlite3_stmt* Prepared(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace Backend
