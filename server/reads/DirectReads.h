#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"

namespace PawmarkServer {

class Store;
class StoreTransaction;
class Ledger;

// The requests answered at once from the committed state, each reply holding exactly the members
// the client reads.
class DirectReads {
public:
    DirectReads(Store& store, Ledger& ledger) : _store(store), _ledger(ledger) {}

    // The login reply; the state and "last_block_hash" belong to the same block.
    Engine::JsonValue Login(const std::string& userId);

    // The two market list reply texts of one committed state.
    struct MarketTexts {
        std::shared_ptr<const std::string> petShop;
        std::shared_ptr<const std::string> breed;
    };
    // Made by the block maker from each block's state before it commits, published once it has, so
    // requests never build a list and never see one older than the newest block a heartbeat shows.
    static MarketTexts MakeMarketTexts(StoreTransaction& tx);
    void PublishMarketTexts(MarketTexts texts);
    // Makes and publishes them from the committed state (at start).
    void RefreshMarketTexts();
    std::shared_ptr<const std::string> PetShopListText();
    std::shared_ptr<const std::string> BreedListText();

    Engine::JsonValue MailList(const std::string& userId);
    // Nothing when the cat does not exist.
    std::optional<Engine::JsonValue> Pedigree(int32_t serial);
    Engine::JsonValue NearRelations(int32_t serial);

private:
    Store& _store;
    Ledger& _ledger;
    std::mutex _textsMutex;
    MarketTexts _texts;
};

}  // namespace PawmarkServer
