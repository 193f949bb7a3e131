#pragma once

#include <string>

namespace PawmarkServer {

// Online copies of a server's SQLite files through SQLite's backup interface: a consistent snapshot
// of each file while the server goes on serving (in WAL mode the copy holds a read snapshot, which
// never blocks a writer).
class Backup {
public:
    struct Result {
        bool ok = false;
        std::string error;
    };

    // Copies one SQLite database into target (replaced if present, written beside it and then renamed,
    // so a failed copy never leaves a half file under that name).
    static Result CopyDatabase(const std::string& source, const std::string& target);

    // Copies a ledger and its pending journal (source + ".pending", when present) to target and
    // target + ".pending", both put in place only once both are whole. The journal is copied first: entries
    // leave it only after the block that took them has committed, so every answered request is in the copied
    // journal or in a copied block; entries a copied block already took are skipped when the copy is opened.
    static Result CopyLedger(const std::string& source, const std::string& target);
};

}  // namespace PawmarkServer
