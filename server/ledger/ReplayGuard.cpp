/*
 * Detects signed requests that arrive twice within a time window. Admit and Remember turn the user
 * id and nonce into a keyed digest, and Insert records it in one of several shards, each with its
 * own mutex, a set of seen digests and a queue of their signed times. Expired digests are removed
 * on the way, whenever a shard is used.
 */
#include "server/ledger/ReplayGuard.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace PawmarkServer {

ReplayGuard::ReplayGuard(int64_t windowSeconds) : _window(windowSeconds) {
    // A per-process key: nobody can aim two nonces at one digest.
    if (sodium_init() < 0) throw std::runtime_error("no random key");
    // Digests differ from one process to the next, so after a restart they must be rebuilt from
    // the nonces themselves, as Ledger::RememberNonces does.
    randombytes_buf(_key.data(), _key.size());
}

bool ReplayGuard::IsNonceText(std::string_view nonce) {
    // Sixteen bytes in base64 are 22 characters and two of padding.
    if (nonce.size() != 24 || nonce.substr(22) != "==") return false;
    for (const char ch : nonce.substr(0, 22)) {
        const bool base64 = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                            (ch >= '0' && ch <= '9') || ch == '+' || ch == '/';
        if (!base64) return false;
    }
    return true;
}

ReplayGuard::Digest ReplayGuard::DigestOf(std::string_view userId, std::string_view nonce) const {
    // The id's length goes first, so that no other (id, nonce) split gives the same bytes.
    std::string message = std::to_string(userId.size()) + ':';
    // Id ab with nonce c gives 2:abc, while id a with nonce bc gives 1:abc.
    message.append(userId).append(nonce);
    // SipHash with 128-bit output: keyed, made for hash tables that outside input fills.
    static_assert(sizeof(Digest) == crypto_shorthash_siphashx24_BYTES);
    Digest digest{};
    crypto_shorthash_siphashx24(reinterpret_cast<unsigned char*>(digest.data()),
                                reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                _key.data());
    return digest;
}

void ReplayGuard::Expire(Shard& shard, int64_t now) {
    // The bound matches the one in Admit: with a window of 300 at time 1000, 699 goes and 700
    // stays, so a digest is forgotten only when its request would be stale anyway.
    while (!shard.expiries.empty() && shard.expiries.top().time < now - _window) {
        shard.seen.erase(shard.expiries.top().digest);
        shard.expiries.pop();
    }
}

bool ReplayGuard::Insert(const Digest& digest, int64_t signedTime, int64_t now) {
    // Equal digests meet in the same shard, so its lock makes check and insert one step.
    Shard& shard = _shards[digest[1] % kShards];
    std::lock_guard lock(shard.mutex);
    Expire(shard, now);
    // A duplicate gets no second queue entry, which keeps set and queue matched.
    if (!shard.seen.insert(digest).second) return false;
    shard.expiries.push({signedTime, digest});
    return true;
}

ReplayGuard::Verdict ReplayGuard::Admit(std::string_view userId, std::string_view nonce, int64_t signedTime,
                                        int64_t now) {
    if (signedTime < now - _window || signedTime > now + _window) return Verdict::Stale;
    return Insert(DigestOf(userId, nonce), signedTime, now) ? Verdict::Fresh : Verdict::Replayed;
}

void ReplayGuard::Remember(std::string_view userId, std::string_view nonce, int64_t signedTime, int64_t now) {
    // A duplicate is no error here, so the result of Insert is ignored.
    if (signedTime < now - _window) return;
    Insert(DigestOf(userId, nonce), signedTime, now);
}

size_t ReplayGuard::Size(int64_t now) {
    size_t size = 0;
    for (auto& shard : _shards) {
        // Shards are locked in turn, so the sum is no snapshot while others insert.
        std::lock_guard lock(shard.mutex);
        Expire(shard, now);
        size += shard.seen.size();
    }
    return size;
}

}  // namespace PawmarkServer
