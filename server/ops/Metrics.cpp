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
    std::unordered_map<std::string_view, size_t> byPath;
    size_t healthz = 0;
    size_t other = 0;
};

const OperationTable& Operations() {
    static const OperationTable table = [] {
        OperationTable t;
        for (const auto& entry : Pawmark::Common::EnumTraits<NetworkProtocolType>::entries) {
            if (entry.stringValue.empty() || t.byPath.count(entry.stringValue) != 0) continue;
            t.byPath.emplace(entry.stringValue, t.names.size());
            t.names.emplace_back(entry.name);
        }
        t.healthz = t.names.size();
        t.names.emplace_back("healthz");
        t.other = t.names.size();
        t.names.emplace_back("other");
        return t;
    }();
    return table;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void Family(std::string& out, const char* name, const char* type, const char* help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

}  // namespace

Metrics::Metrics() {
    const auto& table = Operations();
    _operationCount = std::min(table.names.size(), kMaxOperations);
    for (size_t i = 0; i < _operationCount; ++i) _operationNames[i] = table.names[i];
}

size_t Metrics::StripeOfThisThread() {
    static std::atomic<size_t> next{0};
    thread_local const size_t stripe = next.fetch_add(1, std::memory_order_relaxed) % kStripes;
    return stripe;
}

void Metrics::CountRequest(std::string_view path, int status, int32_t errorCode,
                           std::chrono::microseconds elapsed) {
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
        const size_t code = std::min(static_cast<size_t>(std::max(errorCode, 0)), kMaxCodes - 1);
        _errors[operation][code].fetch_add(1, std::memory_order_relaxed);
    }
    const auto micros = static_cast<uint64_t>(std::max<int64_t>(elapsed.count(), 0));
    const double seconds = static_cast<double>(micros) / 1e6;
    const size_t bucket = static_cast<size_t>(
        std::lower_bound(kLatencyBounds.begin(), kLatencyBounds.end(), seconds) - kLatencyBounds.begin());
    stripe.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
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
            if (count == 0) continue;
            out.append("pawmark_request_errors_total{operation=\"").append(_operationNames[i]);
            out.append("\",code=\"").append(std::to_string(code)).append("\"} ");
            out.append(std::to_string(count)).append("\n");
        }
    }
    // A request enters its bucket before the count, and the count is read first: clamped to it, the
    // buckets of one scrape stay consistent while requests keep arriving.
    uint64_t count = 0;
    uint64_t micros = 0;
    for (const Stripe& stripe : _stripes) {
        count += stripe.latencyCount.load(std::memory_order_acquire);
        micros += stripe.latencyMicros.load(std::memory_order_relaxed);
    }
    Family(out, "pawmark_request_duration_seconds", "histogram",
           "Time from a request's headers to its reply, in seconds.");
    uint64_t cumulative = 0;
    for (size_t i = 0; i <= kLatencyBounds.size(); ++i) {
        for (const Stripe& stripe : _stripes) cumulative += stripe.buckets[i].load(std::memory_order_relaxed);
        const std::string bound = i < kLatencyBounds.size() ? Number(kLatencyBounds[i]) : "+Inf";
        out.append("pawmark_request_duration_seconds_bucket{le=\"").append(bound).append("\"} ");
        out.append(std::to_string(i < kLatencyBounds.size() ? std::min(cumulative, count) : count));
        out.append("\n");
    }
    char sum[48];
    std::snprintf(sum, sizeof sum, "%.6f", static_cast<double>(micros) / 1e6);
    out.append("pawmark_request_duration_seconds_sum ").append(sum);
    out.append("\npawmark_request_duration_seconds_count ").append(std::to_string(count)).append("\n");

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
