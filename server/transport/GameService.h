#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "server/common/Protocol.h"

namespace Engine {
class JsonValue;
}

namespace PawmarkServer {

class Store;
class Ledger;
class DirectReads;
struct ServerConfig;

// One game request decoded and answered: format, version, maintenance, signature and account
// checks, then either the journal (ledger operations) or a direct read.
class GameService {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        NetworkErrorCode code = NO_ERROR_CODE;
        std::string userId;  // for the request log
    };

    GameService(Store& store, Ledger& ledger, DirectReads& reads, const ServerConfig& config);

    // The body of a failed reply: {"error_code": code}.
    static std::string ErrorBody(NetworkErrorCode code);

    Reply Handle(NetworkProtocolType operation, const std::string& body);

    // Maintenance switched at run time (signal); the config value and the admin file also count.
    void SetMaintenance(bool on) { _maintenance = on; }
    bool Maintenance() const;

private:
    // Unsigned requests (lists, near relations, heartbeat, hash results); nothing for a signed operation.
    std::optional<Reply> HandleUnsigned(NetworkProtocolType operation, const Engine::JsonValue& request);
    Reply HandleCreateAccount(const Engine::JsonValue& request);
    Reply HandleSigned(NetworkProtocolType operation, const Engine::JsonValue& request);

    Store& _store;
    Ledger& _ledger;
    DirectReads& _reads;
    const ServerConfig& _config;
    std::atomic<bool> _maintenance;
};

}  // namespace PawmarkServer
