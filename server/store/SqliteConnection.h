#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace PawmarkServer {

// A prepared statement in use: values are bound by position (never spliced into the SQL text).
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int position, int64_t value);
    SqliteStatement& Bind(int position, std::string_view value);
    // Steps once; true while a row is available. Throws on an error.
    bool Step();
    void Run() {
        while (Step()) {
        }
    }

    int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3_stmt* _statement;
};

// One SQLite connection with its statement cache.
class SqliteConnection {
public:
    SqliteConnection(const std::string& path, bool writer);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqliteStatement Prepare(const char* sql);
    // Any SQL text, parsed each time (the schema, pragmas).
    void Execute(const char* sql);
    // One fixed statement, prepared once and kept, stepped to its end (BEGIN, COMMIT, savepoints: the
    // statements of every transaction).
    void Run(const char* sql) { Prepare(sql).Run(); }
    int64_t LastInsertId() const;

private:
    sqlite3* _db = nullptr;
    std::map<const char*, sqlite3_stmt*> _cache;
};

}  // namespace PawmarkServer
