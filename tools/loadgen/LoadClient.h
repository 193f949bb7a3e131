#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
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

// Latencies in microseconds by kind of request, and what went wrong.
struct Samples {
    std::map<std::string, std::vector<int64_t>> latencies;
    uint64_t errors = 0;      // answered with another status than 200
    uint64_t unanswered = 0;  // no reply at all (refused, reset, timed out, server gone)
    uint64_t signedRequests = 0;
    uint64_t lateStarts = 0;  // open loop: sent after their intended time because the previous reply was late
};

// How a simulated player paces its requests.
struct Pacing {
    double seconds = 10;
    // 0: closed loop, the next action as soon as the last reply came. Otherwise actions at this fixed
    // rate, latency counted from the intended send time, so a slow server cannot hide its queue.
    double actionsPerSecond = 0;
    double heartbeatSeconds = 1;
    // Only signed snack purchases between the heartbeats: the server's cost of a signed request alone.
    bool snacksOnly = false;
};

// One simulated player on its own keep-alive HTTPS connection, built by the client's own request
// builders: a new account, then a heartbeat each second and, in between, a mix of what players do:
// logins, feeding, snack and box purchases, pet-shop offers, lists and buys, breeding, mail.
class LoadClient {
public:
    LoadClient(const std::string& host, int port, const std::string& caPath, std::string userId,
               uint64_t seed);
    ~LoadClient();

    // Sends the creation and waits until the account exists (at most waitSeconds).
    bool CreateAccount(double waitSeconds);
    void Run(const Pacing& pacing);
    const Samples& Results() const { return _samples; }
    uint64_t StartGems() const { return _startGems; }

private:
    using Clock = std::chrono::steady_clock;
    using Operation = Pawmark::Common::NetworkProtocolType;

    // Posts and records the latency under kind, counted from intended; returns the status (0: none).
    int Post(const std::string& kind, Operation operation, const std::string& body,
             Clock::time_point intended, std::string* reply = nullptr);
    // A signed game request with a fresh nonce and time, as the client sends it.
    std::string Signed(Operation operation, const Engine::JsonValue& data);
    void Heartbeat(Clock::time_point intended);
    void Action(Clock::time_point intended, bool snacksOnly);
    void TakeLogin(const std::string& reply);
    int32_t AnyCat();

    std::unique_ptr<httplib::SSLClient> _client;
    std::string _userId;
    std::string _privateKey;
    std::string _publicKey;
    std::string _blockHash;
    std::vector<int32_t> _cats;                            // own cats, as the last login named them
    std::vector<std::pair<int32_t, std::string>> _offers;  // others' pet-shop cats from the last list
    uint64_t _startGems = 0;
    std::mt19937_64 _random;
    Samples _samples;
};

}  // namespace PawmarkLoad
