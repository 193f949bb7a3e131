#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace PawmarkServer {

// The public key of each account that signed lately, so that a signed request needs no database read.
// A key changes only when a block creates or deletes its account: the block maker forgets those ids
// after its commit. A key read from the database is kept only when nothing was forgotten meanwhile,
// so a lookup that raced a block cannot bring an old key back. (A stale key could at worst make a
// request verify that its block then refuses: the block checks the key again.)
class KeyCache {
public:
    explicit KeyCache(size_t capacity = 1'000'000) : _capacity(capacity) {}

    std::optional<std::string> Find(const std::string& userId) const;
    // The moment to hand back to Put after reading the database.
    uint64_t Version() const;
    void Put(const std::string& userId, const std::string& publicKey, uint64_t readAt);
    void Forget(const std::string& userId);

private:
    size_t _capacity;
    mutable std::shared_mutex _mutex;
    std::unordered_map<std::string, std::string> _keys;
    uint64_t _version = 0;
};

}  // namespace PawmarkServer
