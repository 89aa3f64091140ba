#pragma once
// The backend's SQLite database: a thin owner of the connection and of prepared
// statements whose values are always bound, never spliced into the SQL text.
// One connection, not shared between threads at once: the server holds its lock
// around every use.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Backend {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

class Database {
public:
    // Opens (creating when missing) the file and makes the tables.
    explicit Database(const std::string& path);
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

    // Server-wide settings (maintenance, clock offset, route times, canned replies).
    std::optional<std::string> Setting(const std::string& key);
    void SetSetting(const std::string& key, const std::string& value);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace Backend
