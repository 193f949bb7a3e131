#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"

namespace PawmarkServer {

class Store;
class Ledger;

// The requests answered at once from the committed state, each reply holding exactly the members
// the client reads.
class DirectReads {
public:
    DirectReads(Store& store, Ledger& ledger) : _store(store), _ledger(ledger) {}

    // The login reply; the state and "last_block_hash" belong to the same block.
    Engine::JsonValue Login(const std::string& userId);
    Engine::JsonValue PetShopList();
    Engine::JsonValue BreedList();
    // The same lists as reply texts, made once per committed block: they change only when one commits.
    std::string PetShopListText();
    std::string BreedListText();
    Engine::JsonValue MailList(const std::string& userId);
    // Nothing when the cat does not exist.
    std::optional<Engine::JsonValue> Pedigree(int32_t serial);
    Engine::JsonValue NearRelations(int32_t serial);

private:
    struct CachedList {
        std::string hash;  // the newest block when it was made
        std::string text;
    };
    std::string CachedListText(CachedList& cached, bool petShop);

    Store& _store;
    Ledger& _ledger;
    std::mutex _cacheMutex;
    CachedList _petShop;
    CachedList _breed;
};

}  // namespace PawmarkServer
