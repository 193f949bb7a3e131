/*
 * Counts answered requests and made blocks in atomic counters and renders them as one Prometheus
 * text page. CountRequest turns a path into an operation index through a table built once, then
 * adds to the stripe of the calling thread; CountBlock adds to a single unstriped set. Render sums
 * the stripes and writes the families one after another. A histogram's count is added last with
 * release and read first with acquire, and the clamping in Histogram depends on that order on both
 * sides.
 */
#include "server/ops/Metrics.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "server/common/Protocol.h"

namespace PawmarkServer {
namespace {

// The operation labels: every game path by its operation's name, then the health check, then "other".
struct OperationTable {
    std::vector<std::string> names;
    // The keys are views, not copies, so the path text in the enum's entries must live as long as
    // this table.
    std::unordered_map<std::string_view, size_t> byPath;
    size_t healthz = 0;
    size_t other = 0;
};

// The table is built on the first call; the language makes concurrent first callers wait for it,
// and afterwards it is only read, so no lock is needed.
const OperationTable& Operations() {
    static const OperationTable table = [] {
        OperationTable t;
        for (const auto& entry : Pawmark::Common::EnumTraits<NetworkProtocolType>::entries) {
            // An entry without a path gets no label, and of entries sharing a path the first one
            // wins. The index is taken before the name is appended, so it is the slot that name is
            // about to fill.
            if (entry.stringValue.empty() || t.byPath.count(entry.stringValue) != 0) continue;
            t.byPath.emplace(entry.stringValue, t.names.size());
            t.names.emplace_back(entry.name);
        }
        // These two labels follow the game paths: with 40 distinct paths, healthz is 40, other is
        // 41 and the table holds 42 names.
        t.healthz = t.names.size();
        t.names.emplace_back("healthz");
        t.other = t.names.size();
        t.names.emplace_back("other");
        return t;
    }();
    return table;
}

// The %.6g form drops trailing zeros, so 0.0025 prints as "0.0025" and 10.0 as "10".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void Family(std::string& out, const char* name, const char* type, const char* help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

// Gives the index of the first bound that is not below the time, so a bound belongs to its own
// bucket as "le" requires: 1000 microseconds fall in bucket 1 (0.001), 1001 in bucket 2 (0.0025).
// Anything above 10 seconds gives 14, the extra slot for +Inf. A negative time counts as zero.
size_t BucketOf(std::chrono::microseconds elapsed) {
    const double seconds = static_cast<double>(std::max<int64_t>(elapsed.count(), 0)) / 1e6;
    const auto& bounds = Metrics::kLatencyBounds;
    return static_cast<size_t>(std::lower_bound(bounds.begin(), bounds.end(), seconds) - bounds.begin());
}

// One histogram's lines from its per-bucket counts (not yet cumulative), its count and its sum. Buckets
// are clamped to the count, which the caller read first (with acquire): a value counted meanwhile enters
// its bucket before the count, so the page stays consistent while values keep arriving.
void Histogram(std::string& out, const char* name, const std::vector<uint64_t>& buckets, uint64_t count,
               uint64_t micros) {
    uint64_t cumulative = 0;
    for (size_t i = 0; i < buckets.size(); ++i) {
        cumulative += buckets[i];
        const bool last = i + 1 == buckets.size();
        // The last bucket has no entry in kLatencyBounds, so a bound is looked up only for the
        // ones before it.
        out.append(name).append("_bucket{le=\"").append(last ? "+Inf" : Number(Metrics::kLatencyBounds[i]));
        // Per-bucket values 3, 2, 0 with a count of 4 print as 3, 4, 4: the running sum of 5 is
        // cut to the count, and the +Inf line is the count itself, equal to the _count line below.
        out.append("\"} ").append(std::to_string(last ? count : std::min(cumulative, count))).append("\n");
    }
    char sum[48];
    std::snprintf(sum, sizeof sum, "%.6f", static_cast<double>(micros) / 1e6);
    out.append(name).append("_sum ").append(sum).append("\n");
    out.append(name).append("_count ").append(std::to_string(count)).append("\n");
}

}  // namespace

Metrics::Metrics() {
    const auto& table = Operations();
    // The cap keeps every operation index inside the fixed arrays; CountRequest limits its own
    // index to the same count.
    _operationCount = std::min(table.names.size(), kMaxOperations);
    for (size_t i = 0; i < _operationCount; ++i) _operationNames[i] = table.names[i];
}

size_t Metrics::StripeOfThisThread() {
    static std::atomic<size_t> next{0};
    // A thread draws its number once, on its first call, and keeps the stripe for life. With 16
    // stripes the 17th thread draws 16 and shares stripe 0; the counters are atomic, so sharing
    // costs contention but loses no counts.
    thread_local const size_t stripe = next.fetch_add(1, std::memory_order_relaxed) % kStripes;
    return stripe;
}

void Metrics::CountBlock(size_t transactions, std::chrono::microseconds took) {
    _blockTransactions.fetch_add(transactions, std::memory_order_relaxed);
    _blockBuckets[BucketOf(took)].fetch_add(1, std::memory_order_relaxed);
    // The clamp comes before the cast because a negative duration would turn into a huge unsigned
    // number and ruin the sum.
    _blockMicros.fetch_add(static_cast<uint64_t>(std::max<int64_t>(took.count(), 0)),
                           std::memory_order_relaxed);
    // Release: a scrape that sees this count also sees the bucket above.
    _blockCount.fetch_add(1, std::memory_order_release);
}

void Metrics::CountRequest(std::string_view path, int status, int32_t errorCode,
                           std::chrono::microseconds elapsed) {
    // The query is cut off first because the table is searched by the whole path: "/login?a=1"
    // must count as "/login".
    if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
    const auto& table = Operations();
    size_t operation = table.other;
    if (path == "/healthz") {
        operation = table.healthz;
    } else if (const auto found = table.byPath.find(path); found != table.byPath.end()) {
        operation = found->second;
    }
    operation = std::min(operation, _operationCount - 1);
    Stripe& stripe = _stripes[StripeOfThisThread()];
    stripe.requests[operation].fetch_add(1, std::memory_order_relaxed);
    if (status != 200) {
        // The code is raised to 0 before the cast and then capped, so -5 is counted under 0 and
        // 200 under 63. Casting first would send negative codes to the last slot instead.
        const size_t code = std::min(static_cast<size_t>(std::max(errorCode, 0)), kMaxCodes - 1);
        _errors[operation][code].fetch_add(1, std::memory_order_relaxed);
    }
    const auto micros = static_cast<uint64_t>(std::max<int64_t>(elapsed.count(), 0));
    stripe.buckets[BucketOf(elapsed)].fetch_add(1, std::memory_order_relaxed);
    stripe.latencyMicros.fetch_add(micros, std::memory_order_relaxed);
    // Release: a scrape that sees this count also sees the bucket above.
    stripe.latencyCount.fetch_add(1, std::memory_order_release);
}

std::string Metrics::Render(const Gauges& gauges) const {
    std::string out;
    out.reserve(8192);
    Family(out, "pawmark_requests_total", "counter", "Requests answered, by operation.");
    for (size_t i = 0; i < _operationCount; ++i) {
        out.append("pawmark_requests_total{operation=\"").append(_operationNames[i]).append("\"} ");
        uint64_t requests = 0;
        for (const Stripe& stripe : _stripes) requests += stripe.requests[i].load(std::memory_order_relaxed);
        out.append(std::to_string(requests)).append("\n");
    }
    Family(out, "pawmark_request_errors_total", "counter",
           "Requests answered with an error status, by operation and error code.");
    for (size_t i = 0; i < _operationCount; ++i) {
        for (size_t code = 0; code < kMaxCodes; ++code) {
            const uint64_t count = _errors[i][code].load(std::memory_order_relaxed);
            // Series still at zero are left out; otherwise the page could carry up to 64 x 64 =
            // 4096 error lines.
            if (count == 0) continue;
            out.append("pawmark_request_errors_total{operation=\"").append(_operationNames[i]);
            out.append("\",code=\"").append(std::to_string(code)).append("\"} ");
            out.append(std::to_string(count)).append("\n");
        }
    }
    uint64_t count = 0;
    uint64_t micros = 0;
    for (const Stripe& stripe : _stripes) {
        // The counts of all stripes are read before any bucket further down; keep that order, or a
        // bucket could miss a request that is already counted. The sum, read after its count, may
        // be slightly ahead of it but not behind.
        count += stripe.latencyCount.load(std::memory_order_acquire);
        micros += stripe.latencyMicros.load(std::memory_order_relaxed);
    }
    std::vector<uint64_t> buckets(kLatencyBounds.size() + 1, 0);
    for (size_t i = 0; i < buckets.size(); ++i) {
        for (const Stripe& stripe : _stripes) buckets[i] += stripe.buckets[i].load(std::memory_order_relaxed);
    }
    Family(out, "pawmark_request_duration_seconds", "histogram",
           "Time from a request's headers to its reply, in seconds.");
    Histogram(out, "pawmark_request_duration_seconds", buckets, count, micros);

    // The block histogram follows the same order: count first with acquire, then sum and buckets.
    const uint64_t blocks = _blockCount.load(std::memory_order_acquire);
    const uint64_t blockMicros = _blockMicros.load(std::memory_order_relaxed);
    // The vector is reused: block and request histograms have the same bounds, and each slot is
    // overwritten.
    for (size_t i = 0; i < buckets.size(); ++i) buckets[i] = _blockBuckets[i].load(std::memory_order_relaxed);
    Family(out, "pawmark_block_make_seconds", "histogram",
           "Time to make one block (journal read, rules, commit), in seconds.");
    Histogram(out, "pawmark_block_make_seconds", buckets, blocks, blockMicros);
    Family(out, "pawmark_block_transactions_total", "counter",
           "Transactions taken into blocks, carried out or refused.");
    out.append("pawmark_block_transactions_total ")
        .append(std::to_string(_blockTransactions.load(std::memory_order_relaxed)))
        .append("\n");

    // A gauge family has one sample without labels, so its header and value are written together.
    const auto gauge = [&out](const char* name, const char* help, int64_t value) {
        Family(out, name, "gauge", help);
        out.append(name).append(" ").append(std::to_string(value)).append("\n");
    };
    gauge("pawmark_journal_depth", "Answered ledger requests waiting for a block.", gauges.journalDepth);
    gauge("pawmark_block_height", "Index of the newest block.", gauges.blockHeight);
    gauge("pawmark_block_time_seconds", "Time of the newest block, UTC seconds since 1970.",
          gauges.blockTimeSeconds);
    gauge("pawmark_connections", "Open client connections.", gauges.connections);
    return out;
}

}  // namespace PawmarkServer
