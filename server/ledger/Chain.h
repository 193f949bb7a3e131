#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/Records.h"

namespace PawmarkServer {

// The committed blocks in memory, for heartbeats and hash orders. The block maker appends under the
// exclusive lock at the moment it commits, so a reader holding the shared lock sees the state and the
// newest hash of the same block.
class Chain {
public:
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
    // and hash; its text is kept once, in the form sent (InfoAt gives the hashed text back).
    size_t Size() const { return _blocks.size(); }
    const BlockRow& At(size_t position) const { return _blocks[position]; }
    std::string InfoAt(size_t position) const;
    const BlockRow* Newest() const { return _blocks.empty() ? nullptr : &_blocks.back(); }
    std::optional<size_t> Find(const std::string& hash) const;

    // The block text as sent in "block_list": the hashed object plus its "hash".
    static std::string SentForm(const BlockRow& block);
    // The same, made once when the block was added (caller holds the lock).
    const std::string& SentAt(size_t position) const { return _sent[position]; }

private:
    std::mutex _gate;
    std::shared_mutex _mutex;
    std::condition_variable_any _appended;
    std::vector<BlockRow> _blocks;
    std::vector<std::string> _sent;
    std::unordered_map<std::string, size_t> _byHash;
};

}  // namespace PawmarkServer
