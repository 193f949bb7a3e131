#include "server/ops/Backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace PawmarkServer {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

Database Open(const std::string& path, int flags, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 10000);
    return Database(db);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

Backup::Result Backup::CopyDatabase(const std::string& source, const std::string& target) {
    Result result;
    if (!Exists(source)) {
        result.error = "no database at " + source;
        return result;
    }
    const std::string temp = target + ".partial";
    std::remove(temp.c_str());
    {
        Database from = Open(source, SQLITE_OPEN_READONLY, result.error);
        if (!from) return result;
        Database to = Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, result.error);
        if (!to) return result;
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (backup == nullptr) {
            result.error = std::string("backup cannot start: ") + sqlite3_errmsg(to.get());
        } else {
            // All pages in one step: one read snapshot, so the copy is one consistent state even while
            // the server commits blocks (copying in pieces would restart at every commit).
            int rc = SQLITE_OK;
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) result.error = std::string("backup failed: ") + sqlite3_errstr(rc);
        }
        // The copy is an ordinary rollback-journal file, complete without a -wal beside it.
        if (result.error.empty() &&
            sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            result.error = std::string("backup cannot be finished: ") + sqlite3_errmsg(to.get());
        }
    }
    if (!result.error.empty()) {
        std::remove(temp.c_str());
        return result;
    }
    ::chmod(temp.c_str(), 0600);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        result.error = "cannot move the copy to " + target;
        std::remove(temp.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

Backup::Result Backup::CopyLedger(const std::string& source, const std::string& target) {
    if (target == source || target == source + ".pending")
        return {false, "the copy would replace the ledger"};
    if (Exists(source + ".pending")) {
        Result journal = CopyDatabase(source + ".pending", target + ".pending");
        if (!journal.ok) return journal;
    } else {
        std::remove((target + ".pending").c_str());
    }
    return CopyDatabase(source, target);
}

}  // namespace PawmarkServer
