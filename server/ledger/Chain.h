#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/Records.h"

namespace PawmarkServer {

// The committed blocks, for heartbeats and hash orders. The block maker appends under the exclusive
// lock at the moment it commits, so a reader holding the shared lock sees the state and the newest
// hash of the same block. Every block's index and hash stay in memory; block texts only up to a
// budget of bytes, the newest ones, so that memory does not grow with every transaction ever made.
// Older texts are read from the store again by whoever needs them (Ledger::HeartbeatReply).
class Chain {
public:
    static constexpr size_t kDefaultKeptTextBytes = size_t{256} << 20;
    explicit Chain(size_t keptTextBytes = kDefaultKeptTextBytes) : _keptTextBytes(keptTextBytes) {}

    void Load(std::vector<BlockRow> blocks);
    // Caller holds WriteLock(); sent is SentForm(block), made before the lock is taken.
    void Append(BlockRow block, std::string sent);
    // Waits at most limit until the chain holds the block with this hash ("" always): a block is
    // committed to the database a moment before the chain takes it. False when it did not come.
    bool WaitFor(const std::string& hash, std::chrono::milliseconds limit);

    // Readers share the chain; the block maker takes it alone. A waiting writer is let in before
    // readers that come after it, so a stream of heartbeats cannot hold a block back.
    std::shared_lock<std::shared_mutex> ReadLock();
    std::unique_lock<std::shared_mutex> WriteLock();

    // These expect the caller to hold the lock (shared is enough). A block kept here holds its index
    // and hash only (its info is empty).
    size_t Size() const { return _blocks.size(); }
    const BlockRow& At(size_t position) const { return _blocks[position]; }
    const BlockRow* Newest() const { return _blocks.empty() ? nullptr : &_blocks.back(); }
    std::optional<size_t> Find(const std::string& hash) const;
    // The size of the block's text as sent, kept or not.
    size_t SentSizeAt(size_t position) const { return _sentSizes[position]; }
    // The block's text as sent while it is kept in memory, else null; the newest block's is always
    // kept. The text stays valid after the lock is released.
    std::shared_ptr<const std::string> KeptSentAt(size_t position) const { return _sent[position]; }
    size_t KeptTextBytes() const { return _keptBytes; }

    // The block text as sent in "block_list": the hashed object plus its "hash".
    static std::string SentForm(const BlockRow& block);
    // The hashed text back from the sent form of the block with this hash.
    static std::string InfoOfSent(const std::string& sent, const std::string& hash);

private:
    // Drops the oldest kept texts past the budget, never the newest block's.
    void Trim();

    const size_t _keptTextBytes;
    std::mutex _gate;
    std::shared_mutex _mutex;
    std::condition_variable_any _appended;
    std::vector<BlockRow> _blocks;
    std::vector<std::shared_ptr<const std::string>> _sent;
    std::vector<size_t> _sentSizes;
    size_t _keptBytes = 0;
    size_t _oldestKept = 0;
    std::unordered_map<std::string, size_t> _byHash;
};

}  // namespace PawmarkServer
