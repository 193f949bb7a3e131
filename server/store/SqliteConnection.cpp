/*
 * Wraps the SQLite C interface so that failures become exceptions and prepared statements are
 * reused. A connection owns its database handle and a cache of compiled statements; Prepare hands
 * one out inside a SqliteStatement, which is bound, stepped and read, and is reset when it goes
 * out of scope. Connections are opened without SQLite's own mutex, so callers must keep each one
 * to a single thread at a time.
 */
#include "server/store/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace PawmarkServer {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement) : _statement(statement) {}

// Resets instead of finalizing, because the connection's cache owns the statement. The reset also
// ends any read still open on it. Two live objects for the same SQL text share one statement, so
// one must be gone before the next is prepared.
SqliteStatement::~SqliteStatement() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

SqliteStatement& SqliteStatement::Bind(int position, int64_t value) {
    if (sqlite3_bind_int64(_statement, position, value) != SQLITE_OK)
        throw std::runtime_error("sqlite bind failed");
    return *this;
}

// Positions count from 1. SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary
// string may be passed.
SqliteStatement& SqliteStatement::Bind(int position, std::string_view value) {
    if (sqlite3_bind_text(_statement, position, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        throw std::runtime_error("sqlite bind failed");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite step failed: ") +
                             sqlite3_errmsg(sqlite3_db_handle(_statement)));
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

// The text is fetched before its size because fetching may convert the value, and the size must
// describe the converted form. NULL reads as an empty string.
std::string SqliteStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(_statement, column);
    const int size = sqlite3_column_bytes(_statement, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

namespace {

// SQLite counts every allocation under one process-wide mutex unless told not to; with many readers at
// once that lock is where they all wait. Configured once, before the library starts.
void TurnOffMemoryStatistics() {
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)done;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, bool writer) {
    // Must come before the open, which starts the library; sqlite3_config is refused after that.
    TurnOffMemoryStatistics();
    const int flags = writer ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX)
                             : (SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        // A failed open usually still leaves a handle to close, and the destructor does not run
        // when a constructor throws.
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // A lock held by another connection is waited for up to 10 seconds before a step fails.
    sqlite3_busy_timeout(_db, 10000);
    if (writer) {
        Execute("PRAGMA journal_mode=WAL");
        // Every commit (a journal append or a whole block) reaches the disk before it is reported.
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=OFF");
    }
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has any.
    for (auto& [sql, statement] : _cache) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

SqliteStatement SqliteConnection::Prepare(const char* sql) {
    // The key is the pointer, not the text, so the SQL must be a literal or other text that stays
    // in place unchanged. A reused buffer could bring back the statement of an earlier query.
    auto found = _cache.find(sql);
    if (found == _cache.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite prepare failed: ") + sqlite3_errmsg(_db));
        }
        found = _cache.emplace(sql, statement).first;
    }
    return SqliteStatement(found->second);
}

void SqliteConnection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before sqlite3_free releases the text it came from.
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite exec failed: " + message);
    }
}

int64_t SqliteConnection::LastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

}  // namespace PawmarkServer
