#pragma once

#include <atomic>
#include <exception>
#include <vector>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ledger/Chain.h"
#include "server/rules/GameRandom.h"
#include "server/store/Records.h"

namespace PawmarkServer {

class Store;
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

    // Appends a request to the journal; returns once it is durable (throws when it could not be written).
    // Requests arriving together share one commit.
    void Submit(const JournalEntry& entry);
    // Makes one block from the waiting transactions; false when none were waiting.
    bool MakeBlock();

    // The "heartbeat" reply text for the client's newest and last checked hashes.
    std::string HeartbeatReply(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash);
    std::string NewestHash();
    // Whether the hash names a committed block.
    bool IsKnownHash(const std::string& hash);

    Chain& GetChain() { return _chain; }

private:
    void BlockMakerLoop();

    Store& _store;
    const Economy& _economy;
    const ServerConfig& _config;
    Chain _chain;
    std::mutex _makeMutex;
    GameRandom _ruleRandom;      // used only while a block is made
    std::mutex _orderMutex;
    GameRandom _orderRandom;     // hash orders, from request threads
    std::thread _maker;
    std::mutex _wakeMutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::atomic<bool> _pending{false};

    // Group commit of the journal: one waiting request writes everything queued so far.
    struct QueuedEntry {
        const JournalEntry* entry = nullptr;
        bool done = false;
        std::exception_ptr error;
    };
    std::mutex _queueMutex;
    std::condition_variable _queueDone;
    std::vector<QueuedEntry*> _queue;
    bool _writing = false;
};

}  // namespace PawmarkServer
