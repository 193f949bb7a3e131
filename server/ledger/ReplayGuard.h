#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace PawmarkServer {

// Signed data carries a "nonce" and the "time" it was signed at. A request is fresh when that time
// lies within the window around server time and the account has not used the nonce within it. Nonces
// are kept only as long as their time is inside the window: an older one would be stale anyway.
// Each (account, nonce) is kept as a 16-byte keyed digest, in shards with their own locks.
class ReplayGuard {
public:
    enum class Verdict { Fresh, Stale, Replayed };

    explicit ReplayGuard(int64_t windowSeconds);

    // Checks the request and, when it is fresh, remembers its nonce.
    Verdict Admit(std::string_view userId, std::string_view nonce, int64_t signedTime, int64_t now);
    // Remembers a nonce that was already accepted (requests found again at start-up).
    void Remember(std::string_view userId, std::string_view nonce, int64_t signedTime, int64_t now);

    int64_t WindowSeconds() const { return _window; }
    // How many nonces are kept at this moment.
    size_t Size(int64_t now);

    // A nonce as the client writes it: 16 bytes in standard base64 (24 characters with "==").
    static bool IsNonceText(std::string_view nonce);

private:
    using Digest = std::array<uint64_t, 2>;
    struct DigestHash {
        size_t operator()(const Digest& digest) const { return static_cast<size_t>(digest[0]); }
    };
    struct Expiry {
        int64_t time;
        Digest digest;
        bool operator>(const Expiry& other) const { return time > other.time; }
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_set<Digest, DigestHash> seen;
        std::priority_queue<Expiry, std::vector<Expiry>, std::greater<Expiry>> expiries;
    };
    static constexpr size_t kShards = 64;

    Digest DigestOf(std::string_view userId, std::string_view nonce) const;
    // Drops what lies before the window; the shard's lock is held.
    void Expire(Shard& shard, int64_t now);
    bool Insert(const Digest& digest, int64_t signedTime, int64_t now);

    int64_t _window;
    std::array<unsigned char, 16> _key{};  // the SipHash key
    std::array<Shard, kShards> _shards;
};

}  // namespace PawmarkServer
