#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/common/Protocol.h"
#include "server/transport/MaintenanceSwitch.h"

namespace Engine {
class JsonValue;
}

namespace PawmarkServer {

class Store;
class Ledger;
class DirectReads;
struct JournalEntry;
struct ServerConfig;

// One game request decoded and answered: format, version, maintenance, signature and account
// checks, then either the journal (ledger operations) or a direct read.
class GameService {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        // A large body shared by many replies (the market lists): sent in place of body when set.
        std::shared_ptr<const std::string> sharedBody;
        NetworkErrorCode code = NO_ERROR_CODE;
        std::string userId;  // for the request log
    };

    GameService(Store& store, Ledger& ledger, DirectReads& reads, const ServerConfig& config);

    // The body of a failed reply: {"error_code": code}.
    static std::string ErrorBody(NetworkErrorCode code);

    // Answers one request. done gets the reply, on the calling thread or, for a ledger operation, on
    // the journal writer's thread once the transaction is durable.
    using ReplyDone = std::function<void(Reply)>;
    void Handle(NetworkProtocolType operation, const std::string& body, ReplyDone done);

    // Maintenance switched at run time (signal); the config value and the admin file also count.
    void SetMaintenance(bool on) { _maintenance.Set(on); }
    bool Maintenance() { return _maintenance.On(); }

private:
    // Unsigned requests (lists, near relations, heartbeat, hash results); nothing for a signed operation.
    std::optional<Reply> HandleUnsigned(NetworkProtocolType operation, const Engine::JsonValue& request);
    void HandleCreateAccount(const Engine::JsonValue& request, ReplyDone& done);
    void HandleSigned(NetworkProtocolType operation, const Engine::JsonValue& request, ReplyDone& done);
    // Appends the entry to the journal and answers once it is durable.
    void Submit(JournalEntry entry, Reply ok, ReplyDone& done);

    Store& _store;
    Ledger& _ledger;
    DirectReads& _reads;
    const ServerConfig& _config;
    MaintenanceSwitch _maintenance;
};

}  // namespace PawmarkServer
