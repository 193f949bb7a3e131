#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/common/NetworkProtocolType.h"
#include "tools/loadgen/LoadConnection.h"

namespace Engine {
class JsonValue;
}

namespace PawmarkLoad {

// What one kind of request measured: latencies in microseconds (answered or not) and the replies' size.
struct KindSamples {
    std::vector<int64_t> latencies;
    uint64_t replies = 0;     // answered, whatever the status
    uint64_t replyBytes = 0;  // of those replies, status line, headers and body
};

// What a player measured, by kind of request, and what went wrong.
struct Samples {
    std::map<std::string, KindSamples> kinds;
    uint64_t errors = 0;      // answered with another status than 200
    uint64_t unanswered = 0;  // no reply at all (refused, reset, timed out, server gone)
    uint64_t signedRequests = 0;
    uint64_t lateStarts = 0;  // open loop: sent after their intended time because the previous reply was late
};

// The pet-shop offers that the players of one thread buy from. The shop is the same for every player,
// so one of them reads a new list now and then for all; only that thread touches it.
struct ShopView {
    static constexpr size_t kMostOffers = 256;
    std::vector<std::pair<int32_t, std::string>> offers;  // cat and owner, from the front of the list
    std::chrono::steady_clock::time_point read;           // when the last list was asked for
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
// logins, feeding, snack and box purchases, pet-shop offers, lists and buys, breeding, mail. One request
// at a time; every step is asynchronous on the player's io_context, so a thread serves many players and
// a reply wakes no thread of its own.
class LoadClient {
public:
    // shop: the view that the players of io's thread share.
    LoadClient(boost::asio::io_context& io, const LoadTarget& target, ShopView& shop, std::string userId,
               uint64_t seed);
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;

    // Sends the creation, then tries the login until it works (at most waitSeconds in all); done(true)
    // when the account is usable.
    void CreateAccount(double waitSeconds, std::function<void(bool)> done);
    // Plays for pacing.seconds from now; done when the last reply came (or its request failed) after that.
    void Run(const Pacing& pacing, std::function<void()> done);
    const Samples& Results() const { return _samples; }
    uint64_t StartGems() const { return _startGems; }

    // The pause after a request that got no reply, so a server that went away is asked again now and
    // then instead of in a busy loop.
    static constexpr std::chrono::milliseconds kRetryPause{100};
    // How long the players of a thread buy from the pet-shop list read last before one of them reads a
    // new copy (every list the server sends is still received in full and counted).
    static constexpr std::chrono::seconds kOffersRefresh{5};
    // How much of a heartbeat reply is kept: enough for its first member, the newest block hash.
    static constexpr size_t kHeartbeatKeep = 1024;

private:
    using Clock = std::chrono::steady_clock;
    using Operation = Pawmark::Common::NetworkProtocolType;
    // The status (0: no reply) and the reply's body.
    using ReplyHandler = std::function<void(int status, const std::string& reply)>;

    // Posts and records the latency under kind, counted from intended, then calls then.
    // keepBytes: how much of the reply's body then gets (all unless told).
    void Post(const std::string& kind, Operation operation, const std::string& body,
              Clock::time_point intended, ReplyHandler then,
              size_t keepBytes = std::numeric_limits<size_t>::max());
    // A signed game request with a fresh nonce and time, as the client sends it.
    std::string Signed(Operation operation, const Engine::JsonValue& data);
    void TryLogin();
    // The run's next step: a heartbeat when due, else an action when due, else a wait for either.
    void Next();
    // After a reply: the next step, after a pause when the request got no reply.
    void Continue(int status);
    void WaitUntil(Clock::time_point when);
    void Heartbeat(Clock::time_point intended);
    void Action(Clock::time_point intended, bool snacksOnly);
    void TakeLogin(const std::string& reply);
    // Replaces the shared offers with the front of a shop list.
    void TakeOffers(const std::string& reply);
    // A cat from the shared offers that another player sells (one of this player's own if none is found).
    int32_t OthersOffer();
    int32_t AnyCat();

    LoadConnection _connection;
    boost::asio::steady_timer _timer;
    ShopView& _shop;
    std::string _userId;
    std::string _privateKey;
    std::string _publicKey;
    std::string _blockHash;
    std::vector<int32_t> _cats;  // own cats, as the last login named them
    uint64_t _startGems = 0;
    std::mt19937_64 _random;
    Samples _samples;

    // While the account is made.
    Clock::time_point _loginDeadline;
    std::function<void(bool)> _created;
    // While the player plays.
    Pacing _pacing;
    Clock::time_point _end;
    Clock::time_point _nextHeartbeat;
    Clock::time_point _nextAction;
    Clock::duration _heartbeatEvery{};
    Clock::duration _actionEvery{};
    std::function<void()> _finished;
};

}  // namespace PawmarkLoad
