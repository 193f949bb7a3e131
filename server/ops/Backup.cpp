#include "server/ops/Backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// Copies source into a new file at temp (mode 0600 from the start); the error text, empty on success.
std::string CopyInto(const std::string& source, const std::string& temp) {
    std::string error;
    if (!Exists(source)) return "no database at " + source;
    std::remove(temp.c_str());
    const int created = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (created < 0) return "cannot create " + temp + ": " + std::strerror(errno);
    ::close(created);
    {
        Database from = Open(source, SQLITE_OPEN_READONLY, error);
        if (!from) return error;
        Database to = Open(temp, SQLITE_OPEN_READWRITE, error);
        if (!to) return error;
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (backup == nullptr) {
            error = std::string("backup cannot start: ") + sqlite3_errmsg(to.get());
        } else {
            // All pages in one step: one read snapshot, so the copy is one consistent state even while
            // the server commits blocks (copying in pieces would restart at every commit).
            int rc = SQLITE_OK;
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) error = std::string("backup failed: ") + sqlite3_errstr(rc);
        }
        // The copy is an ordinary rollback-journal file, complete without a -wal beside it.
        if (error.empty() &&
            sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = std::string("backup cannot be finished: ") + sqlite3_errmsg(to.get());
        }
    }
    if (!error.empty()) std::remove(temp.c_str());
    return error;
}

bool SamePath(const std::string& left, const std::string& right) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(left, ignored) ==
           std::filesystem::weakly_canonical(right, ignored);
}

}  // namespace

Backup::Result Backup::CopyDatabase(const std::string& source, const std::string& target) {
    if (SamePath(source, target)) return {false, "the copy would replace " + source};
    const std::string temp = target + ".partial";
    if (std::string error = CopyInto(source, temp); !error.empty()) return {false, std::move(error)};
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return {false, "cannot move the copy to " + target};
    }
    return {true, {}};
}

Backup::Result Backup::CopyLedger(const std::string& source, const std::string& target) {
    const std::string journal = source + ".pending";
    const std::string targetJournal = target + ".pending";
    if (SamePath(source, target) || SamePath(journal, target) || SamePath(source, targetJournal) ||
        SamePath(journal, targetJournal)) {
        return {false, "the copy would replace the ledger"};
    }
    // Both are copied under temporary names and only then put in place, so a failed backup leaves any
    // earlier pair as it was.
    const bool hasJournal = Exists(journal);
    if (hasJournal) {
        if (std::string error = CopyInto(journal, targetJournal + ".partial"); !error.empty())
            return {false, error};
    }
    if (std::string error = CopyInto(source, target + ".partial"); !error.empty()) {
        std::remove((targetJournal + ".partial").c_str());
        return {false, error};
    }
    bool moved = std::rename((target + ".partial").c_str(), target.c_str()) == 0;
    if (moved && hasJournal) {
        moved = std::rename((targetJournal + ".partial").c_str(), targetJournal.c_str()) == 0;
    } else if (moved) {
        std::remove(targetJournal.c_str());  // an older journal copy does not belong to this ledger
    }
    if (!moved) {
        std::remove((target + ".partial").c_str());
        std::remove((targetJournal + ".partial").c_str());
        return {false, "cannot move the copies to " + target};
    }
    return {true, {}};
}

}  // namespace PawmarkServer
