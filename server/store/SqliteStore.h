#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

struct sqlite3;

namespace PawmarkServer {

class SqliteConnection;

// The embedded store: one SQLite file in WAL mode. One writer connection (journal appends and
// blocks, each commit fully synced) and a pool of reader connections for the direct reads.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    std::unique_ptr<StoreTransaction> BeginWrite() override;
    std::unique_ptr<StoreTransaction> BeginRead() override;
    void AppendJournal(const std::vector<const JournalEntry*>& entries) override;
    size_t PendingCount() override;
    std::vector<BlockRow> LoadBlocks() override;
    void RecordAttestation(const Attestation& attestation) override;
    std::vector<Attestation> Attestations() override;

private:
    friend class SqliteTransaction;
    std::shared_ptr<SqliteConnection> AcquireReader();
    void ReleaseReader(std::shared_ptr<SqliteConnection> connection);

    std::string _path;
    std::mutex _writerMutex;
    std::shared_ptr<SqliteConnection> _writer;
    std::mutex _readersMutex;
    std::vector<std::shared_ptr<SqliteConnection>> _idleReaders;
};

}  // namespace PawmarkServer
