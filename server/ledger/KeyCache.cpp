/*
 * Caches account keys under a version counter: a caller reads Version, then the database, then
 * calls Put.
 */
#include "server/ledger/KeyCache.h"

namespace PawmarkServer {

std::optional<std::string> KeyCache::Find(const std::string& userId) const {
    std::shared_lock lock(_mutex);
    const auto found = _keys.find(userId);
    if (found == _keys.end()) return std::nullopt;
    return found->second;
}

uint64_t KeyCache::Version() const {
    std::shared_lock lock(_mutex);
    return _version;
}

void KeyCache::Put(const std::string& userId, const std::string& publicKey, uint64_t readAt) {
    std::unique_lock lock(_mutex);
    // Read at version 7, a key is dropped once a Forget has made it 8.
    if (readAt != _version) return;
    // Past its size the cache starts over rather than choosing what to drop.
    if (_keys.size() >= _capacity) _keys.clear();
    _keys[userId] = publicKey;
}

void KeyCache::Forget(const std::string& userId) {
    std::unique_lock lock(_mutex);
    // Raised even for an uncached id, whose key another thread may be about to Put.
    ++_version;
    _keys.erase(userId);
}

}  // namespace PawmarkServer
