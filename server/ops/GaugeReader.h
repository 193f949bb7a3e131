#pragma once

#include <functional>

#include "server/ops/Metrics.h"

namespace PawmarkServer {

class Ledger;
class Store;

// Reads the gauges of a running server when a scrape asks: the journal depth from the store, the head
// block from the chain in memory, the open connections from the transport.
class GaugeReader {
public:
    GaugeReader(Ledger& ledger, Store& store, std::function<int()> openConnections);
    Metrics::Gauges Read() const;

private:
    Ledger& _ledger;
    Store& _store;
    std::function<int()> _openConnections;
};

}  // namespace PawmarkServer
