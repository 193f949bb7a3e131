#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"

namespace PawmarkServer {

class StoreTransaction;
class Economy;
class GameRandom;
struct ServerConfig;

// What a rule may use while a block is made: the state (inside the block's database transaction),
// the tables, the chance generator, the settings and the block's moment.
struct RuleContext {
    StoreTransaction& tx;
    const Economy& economy;
    GameRandom& random;
    const ServerConfig& config;
    int64_t now = 0;
};

// One transaction being decided: who sent it and its parsed operation data.
struct PendingOperation {
    NetworkProtocolType type = NetworkProtocolType::CREATE_ACCOUNT;
    std::string userId;
    std::string publicKey;   // account creation only
    Engine::JsonValue data;  // the parsed text of "data"
};

}  // namespace PawmarkServer
