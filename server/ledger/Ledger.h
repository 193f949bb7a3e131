#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ledger/Chain.h"
#include "server/ledger/KeyCache.h"
#include "server/ledger/ReplayGuard.h"
#include "server/rules/GameRandom.h"
#include "server/store/Records.h"

namespace PawmarkServer {

class Store;
class StoreTransaction;
class Economy;
struct ServerConfig;

// The chain of blocks: the durable pending journal, the one block maker, heartbeats and hash orders.
class Ledger {
public:
    Ledger(Store& store, const Economy& economy, const ServerConfig& config);
    ~Ledger();

    // Loads the chain and makes the genesis block on a fresh database.
    void Open();
    // Starts and stops the block maker thread; Stop finishes the block in progress.
    void StartBlockMaker();
    void StopBlockMaker();

    // Appends a request to the journal; done is called on the journal writer thread once the entry is
    // durable (with no error) or could not be written. Requests arriving together share one commit.
    using SubmitDone = std::function<void(std::exception_ptr error)>;
    void SubmitAsync(JournalEntry entry, SubmitDone done);
    // The same, waiting: returns once the entry is durable (throws when it could not be written).
    void Submit(const JournalEntry& entry);
    // Makes one block from the waiting transactions; false when none were waiting.
    bool MakeBlock();
    // Told on the block maker's thread after each block commits: how many transactions it took and how
    // long making it lasted (journal read, rules, commit). Set before StartBlockMaker().
    using BlockObserver = std::function<void(size_t transactions, std::chrono::microseconds took)>;
    void SetBlockObserver(BlockObserver observer) { _blockObserver = std::move(observer); }
    // Told each block's state, in the block's own transaction, just before it commits; what it returns
    // is called once the block has committed and before the chain, and so any heartbeat, shows it.
    // Set before StartBlockMaker().
    using BlockStateReader = std::function<std::function<void()>(StoreTransaction& tx)>;
    void SetBlockStateReader(BlockStateReader reader) { _stateReader = std::move(reader); }

    // The "heartbeat" reply text for the client's newest and last checked hashes.
    std::string HeartbeatReply(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash);
    std::string NewestHash();
    // Whether the hash names a committed block.
    bool IsKnownHash(const std::string& hash);

    Chain& GetChain() { return _chain; }
    // The nonces of signed requests within the freshness window, filled at Open() from the chain and
    // the journal so that a restart forgets nothing.
    ReplayGuard& Replays() { return _replays; }
    // Account keys for request-time verification; blocks forget the ids they create or delete.
    KeyCache& Keys() { return _keys; }

private:
    void BlockMakerLoop();
    void JournalLoop();
    void RememberNonces(int64_t newestIndex);

    Store& _store;
    const Economy& _economy;
    const ServerConfig& _config;
    Chain _chain;
    std::mutex _makeMutex;
    GameRandom _ruleRandom;  // used only while a block is made
    std::mutex _orderMutex;
    GameRandom _orderRandom;  // hash orders, from request threads
    std::thread _maker;
    std::mutex _wakeMutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::atomic<bool> _pending{false};

    ReplayGuard _replays;
    KeyCache _keys;
    BlockObserver _blockObserver;
    BlockStateReader _stateReader;

    // Group commit of the journal: one writer thread writes everything queued so far in one commit.
    struct QueuedEntry {
        JournalEntry entry;
        SubmitDone done;
    };
    std::mutex _queueMutex;
    std::condition_variable _queueWake;
    std::vector<QueuedEntry> _queue;
    bool _journalStopping = false;
    std::thread _journalWriter;
};

}  // namespace PawmarkServer
