#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

struct sqlite3;

namespace PawmarkServer {

class SqliteConnection;

// The embedded store: SQLite files in WAL mode. The game state and blocks have one writer connection
// (the block maker) and a pool of reader connections for the direct reads; the pending journal is a
// file of its own ("<db>.pending") with its own writer, so appends and blocks never wait for each
// other. Every commit is fully synced.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;

    std::unique_ptr<StoreTransaction> BeginWrite() override;
    std::unique_ptr<StoreTransaction> BeginRead() override;
    void AppendJournal(const std::vector<const JournalEntry*>& entries) override;
    size_t PendingCount() override;
    std::vector<BlockRow> LoadBlocks() override;
    void ForEachBlock(const std::function<void(BlockRow&&)>& visit) override;
    void RecordAttestation(const Attestation& attestation) override;
    std::vector<Attestation> Attestations() override;

private:
    friend class SqliteTransaction;
    std::shared_ptr<SqliteConnection> AcquireReader();
    void ReleaseReader(std::shared_ptr<SqliteConnection> connection);
    void OpenJournal();
    std::vector<JournalEntry> JournalAfter(int64_t consumed, size_t limit);
    void ForgetJournalUpTo(int64_t seq);

    std::string _path;
    std::mutex _writerMutex;
    std::shared_ptr<SqliteConnection> _writer;
    std::mutex _journalMutex;
    std::shared_ptr<SqliteConnection> _journal;
    std::mutex _journalReaderMutex;
    std::shared_ptr<SqliteConnection> _journalReader;
    std::atomic<int64_t> _forgetUpTo{0};  // entries a committed block took
    int64_t _forgotten = 0;               // removed from the journal file up to here (journal lock)
    std::mutex _readersMutex;
    std::vector<std::shared_ptr<SqliteConnection>> _idleReaders;
};

}  // namespace PawmarkServer
