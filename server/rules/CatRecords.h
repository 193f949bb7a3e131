#pragma once

#include "engine/base/JsonValue.h"
#include "server/store/Records.h"

namespace PawmarkServer {

class StoreTransaction;

// The cat record of the wire, in the member sets each reader of the client expects.
class CatRecords {
public:
    // An own cat (login, a cat gained from a box, a breeding or a mail).
    static Engine::JsonValue OwnCat(StoreTransaction& tx, const Cat& cat);
    // A pet-shop entry (withSatiety) or a breeding-market entry.
    static Engine::JsonValue MarketCat(StoreTransaction& tx, const Cat& cat, const Offer& offer,
                                       bool withSatiety);
    // The cat carried by a sale or breeding mail.
    static Engine::JsonValue MailCat(StoreTransaction& tx, const Cat& cat);

    static Engine::JsonValue Parents(const Cat& cat);
    static Engine::JsonValue Children(StoreTransaction& tx, int32_t serial);
};

}  // namespace PawmarkServer
