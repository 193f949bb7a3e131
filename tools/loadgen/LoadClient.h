#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/common/NetworkProtocolType.h"

namespace Engine {
class JsonValue;
}

namespace httplib {
class SSLClient;
}

namespace PawmarkLoad {

// Latencies of one kind of request, in microseconds.
struct Samples {
    std::vector<int64_t> heartbeat;
    std::vector<int64_t> login;
    std::vector<int64_t> ledger;
    uint64_t errors = 0;
};

// One simulated player on its own keep-alive HTTPS connection: a new account, then a loop of
// heartbeats, signed logins and signed snack purchases, built by the client's own request builders.
class LoadClient {
public:
    LoadClient(const std::string& host, int port, const std::string& caPath, std::string userId);
    ~LoadClient();

    bool CreateAccount();          // sends the creation and waits until the account exists
    void RunFor(double seconds);   // the request loop
    const Samples& Results() const { return _samples; }

private:
    int Post(Pawmark::Common::NetworkProtocolType operation, const std::string& body,
             std::string* reply = nullptr);
    std::string Signed(Pawmark::Common::NetworkProtocolType operation, const Engine::JsonValue& data) const;
    void TakeBlockHash(const std::string& reply);  // the newest hash a login or heartbeat reply names

    std::unique_ptr<httplib::SSLClient> _client;
    std::string _userId;
    std::string _privateKey;
    std::string _publicKey;
    std::string _blockHash;
    Samples _samples;
};

}  // namespace PawmarkLoad
