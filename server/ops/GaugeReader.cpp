#include "server/ops/GaugeReader.h"

#include <string_view>

#include "server/common/DateText.h"
#include "server/ledger/Ledger.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

// A block text starts with "index", "prev_hash" (hex) and "time", so the first "time" member is the
// block's own; reading it there spares parsing a block of thousands of transactions at every scrape.
int64_t BlockTime(std::string_view info) {
    constexpr std::string_view key = "\"time\":\"";
    const auto at = info.find(key);
    if (at == std::string_view::npos) return 0;
    const auto start = at + key.size();
    const auto end = info.find('"', start);
    if (end == std::string_view::npos) return 0;
    return ParseDateText(info.substr(start, end - start)).value_or(0);
}

}  // namespace

GaugeReader::GaugeReader(Ledger& ledger, Store& store, std::function<int()> openConnections)
    : _ledger(ledger), _store(store), _openConnections(std::move(openConnections)) {}

Metrics::Gauges GaugeReader::Read() const {
    Metrics::Gauges gauges;
    {
        Chain& chain = _ledger.GetChain();
        auto lock = chain.ReadLock();
        if (const BlockRow* newest = chain.Newest()) {
            gauges.blockHeight = newest->index;
            gauges.blockTimeSeconds = BlockTime(*chain.KeptSentAt(chain.Size() - 1));  // the newest is kept
        }
    }
    gauges.journalDepth = static_cast<int64_t>(_store.PendingCount());
    if (_openConnections) gauges.connections = _openConnections();
    return gauges;
}

}  // namespace PawmarkServer
