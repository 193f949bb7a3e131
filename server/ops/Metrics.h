#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace PawmarkServer {

// What the server counts for an operator, written out in the Prometheus text format: requests and
// errors by operation, the request latency histogram, the blocks made (their transactions and how long
// each took), and the gauges read at scrape time (journal depth, head block, open connections).
// Counting is a few relaxed atomic additions, so serving threads take no lock.
class Metrics {
public:
    struct Gauges {
        int64_t journalDepth = 0;      // answered ledger requests not yet in a block
        int64_t blockHeight = 0;       // index of the newest block
        int64_t blockTimeSeconds = 0;  // its time, UTC seconds since 1970
        int64_t connections = 0;       // open client connections
    };

    // Upper bounds of the latency buckets, in seconds (the last bucket, +Inf, is implied).
    static constexpr std::array<double, 14> kLatencyBounds = {
        0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0, 2.5, 5.0, 10.0};

    Metrics();

    // Counts one answered request. The path picks the operation label (a game path, the health check,
    // or "other" for anything else, so outside input cannot add series); a status other than 200 is
    // also an error, labelled with its error code.
    void CountRequest(std::string_view path, int status, int32_t errorCode,
                      std::chrono::microseconds elapsed);
    // Counts one committed block: its transactions (carried out and refused) and how long it took.
    void CountBlock(size_t transactions, std::chrono::microseconds took);

    // The whole exposition text: every family with HELP and TYPE, every operation's request counter
    // (zeros included), the error series seen so far, the histogram and the gauges.
    std::string Render(const Gauges& gauges) const;

private:
    static constexpr size_t kMaxOperations = 64;
    static constexpr size_t kMaxCodes = 64;  // error codes at or above this count as the last one
    static constexpr size_t kStripes = 16;

    // The counters every request touches, one set per stripe on cache lines of its own: each serving
    // thread keeps to one stripe, so threads do not fight over the same lines. A scrape adds them up.
    struct alignas(64) Stripe {
        std::array<std::atomic<uint64_t>, kMaxOperations> requests{};
        std::array<std::atomic<uint64_t>, kLatencyBounds.size() + 1> buckets{};
        std::atomic<uint64_t> latencyMicros{0};
        std::atomic<uint64_t> latencyCount{0};
    };
    static size_t StripeOfThisThread();

    size_t _operationCount = 0;
    std::array<std::string, kMaxOperations> _operationNames;
    std::array<Stripe, kStripes> _stripes{};
    std::array<std::array<std::atomic<uint64_t>, kMaxCodes>, kMaxOperations> _errors{};  // rare: not striped

    // Blocks come from one thread a few times a second: one set is enough.
    std::array<std::atomic<uint64_t>, kLatencyBounds.size() + 1> _blockBuckets{};
    std::atomic<uint64_t> _blockMicros{0};
    std::atomic<uint64_t> _blockCount{0};
    std::atomic<uint64_t> _blockTransactions{0};
};

}  // namespace PawmarkServer
