#include "tools/loadgen/LoadClient.h"

#include <algorithm>
#include <utility>

#include "engine/base/JsonValue.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/common/Protocol.h"
#include "server/crypto/Signing.h"

namespace PawmarkLoad {
namespace {

using Pawmark::Common::NetworkConstants;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::Network::NetworkGenerator;

template <typename Duration>
std::chrono::steady_clock::duration Ticks(Duration duration) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
}

}  // namespace

LoadClient::LoadClient(boost::asio::io_context& io, const LoadTarget& target, std::string userId,
                       uint64_t seed)
    : _connection(io, target), _timer(io), _userId(std::move(userId)), _random(seed) {
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    _privateKey = keys.privateKey;
    _publicKey = keys.publicKey;
}

void LoadClient::Post(const std::string& kind, Operation operation, const std::string& body,
                      Clock::time_point intended, ReplyHandler then) {
    _connection.Post(
        PawmarkServer::OperationPath(operation), body,
        [this, kind, intended, then = std::move(then)](int status, std::string reply, size_t bytes) {
            KindSamples& samples = _samples.kinds[kind];
            samples.latencies.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - intended).count());
            if (status == 0) {
                ++_samples.unanswered;
            } else {
                ++samples.replies;
                samples.replyBytes += bytes;
                if (status != 200) ++_samples.errors;
            }
            then(status, reply);
        });
}

std::string LoadClient::Signed(Operation operation, const Engine::JsonValue& data) {
    // As the client signs: a new nonce and the server's time (this machine's clock is the server's).
    const auto serverNow =
        Pawmark::Helper::DateTime::Parse(PawmarkServer::FormatDateText(PawmarkServer::NowSeconds()));
    return NetworkGenerator::MakeFreshSignedGameRequest(operation, data, _userId, _privateKey,
                                                        serverNow.value_or(Pawmark::Helper::DateTime()),
                                                        &PawmarkServer::Signing::Sign)
        .ToJson();
}

void LoadClient::TakeLogin(const std::string& reply) {
    const auto parsed = Engine::JsonValue::Parse(reply);
    if (!parsed) return;
    _blockHash = (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
    const auto& result = (*parsed)["result"];
    if (_startGems == 0) _startGems = result["gem"].AsULong();
    _cats.clear();
    for (const auto& cat : result["cat_info"]["cat_list"].Elements()) {
        _cats.push_back(cat[NetworkConstants::JSON_KEY_CAT_INDEX].AsInt());
    }
}

void LoadClient::TakeOffers(const std::string& reply) {
    _offers.clear();
    if (const auto parsed = Engine::JsonValue::Parse(reply)) {
        for (const auto& cat : (*parsed)["result"]["cat_info"]["cat_list"].Elements()) {
            if (cat["owner_user_id"].AsString() != _userId && _offers.size() < 64) {
                _offers.emplace_back(cat[NetworkConstants::JSON_KEY_CAT_INDEX].AsInt(),
                                     cat["owner_user_id"].AsString());
            }
        }
    }
}

void LoadClient::CreateAccount(double waitSeconds, std::function<void(bool)> done) {
    _created = std::move(done);
    const auto data = NetworkGenerator::MakeCreateAccoundData(_userId);
    const std::string signature =
        PawmarkServer::Signing::Sign(_privateKey, NetworkGenerator::GetSignedData(data));
    const auto body = NetworkGenerator::MakeCreateAccount(_publicKey, data, signature);
    Post("create", NetworkProtocolType::CREATE_ACCOUNT, body.ToJson(), Clock::now(),
         [this, waitSeconds](int status, const std::string&) {
             if (status != 200) {
                 _created(false);
                 return;
             }
             _loginDeadline = Clock::now() + Ticks(std::chrono::duration<double>(waitSeconds));
             TryLogin();
         });
}

void LoadClient::TryLogin() {
    // The account exists once its creation is in the ledger; until then the login is refused. These
    // tries are not measured.
    const std::string login = Signed(NetworkProtocolType::LOGIN,
                                     NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
    _connection.Post(PawmarkServer::OperationPath(NetworkProtocolType::LOGIN), login,
                     [this](int status, std::string reply, size_t) {
                         if (status == 200) {
                             TakeLogin(reply);
                             _created(true);
                             return;
                         }
                         if (Clock::now() >= _loginDeadline) {
                             _created(false);
                             return;
                         }
                         _timer.expires_after(std::chrono::milliseconds(50));
                         _timer.async_wait([this](const boost::system::error_code&) { TryLogin(); });
                     });
}

int32_t LoadClient::AnyCat() {
    if (_cats.empty()) return 1;
    return _cats[_random() % _cats.size()];
}

void LoadClient::Heartbeat(Clock::time_point intended) {
    const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeHeartBeat(_blockHash, ""),
                                                          NetworkProtocolType::HEART_BEAT);
    Post("heartbeat", NetworkProtocolType::HEART_BEAT, body.ToJson(), intended,
         [this](int status, const std::string& reply) {
             if (status == 200) {
                 if (const auto parsed = Engine::JsonValue::Parse(reply)) {
                     _blockHash = (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
                 }
             }
             Continue(status);
         });
}

void LoadClient::Action(Clock::time_point intended, bool snacksOnly) {
    // Weights of a player's day: mostly care and purchases, some market and breeding.
    const uint64_t pick = snacksOnly ? 40 : _random() % 100;
    auto next = [this](int status, const std::string&) { Continue(status); };
    auto signedPost = [&](const char* kind, NetworkProtocolType operation, const Engine::JsonValue& data,
                          ReplyHandler then) {
        ++_samples.signedRequests;
        Post(kind, operation, Signed(operation, data), intended, std::move(then));
    };
    if (pick < 12) {
        signedPost("login", NetworkProtocolType::LOGIN,
                   NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN),
                   [this](int status, const std::string& reply) {
                       if (status == 200) TakeLogin(reply);
                       Continue(status);
                   });
    } else if (pick < 34) {
        signedPost("feed", NetworkProtocolType::CAT_FEED, NetworkGenerator::MakeCatActionData(AnyCat()),
                   next);
    } else if (pick < 56) {
        signedPost("snack", NetworkProtocolType::BUY_SNACK,
                   NetworkGenerator::MakeBuySnack(static_cast<int32_t>(1 + _random() % 3)), next);
    } else if (pick < 66) {
        signedPost("box", NetworkProtocolType::PETSHOP_BUY_BOX,
                   NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::PETSHOP_BUY_BOX), next);
    } else if (pick < 74) {
        const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeGetDataRequest(_userId),
                                                              NetworkProtocolType::GET_AUCTION_CAT_LIST);
        Post("shoplist", NetworkProtocolType::GET_AUCTION_CAT_LIST, body.ToJson(), intended,
             [this](int status, const std::string& reply) {
                 if (status == 200) TakeOffers(reply);
                 Continue(status);
             });
    } else if (pick < 80) {
        signedPost("offer", NetworkProtocolType::PETSHOP_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1), next);
    } else if (pick < 86) {
        const int32_t serial = _offers.empty() ? AnyCat() : _offers[_random() % _offers.size()].first;
        signedPost("buy", NetworkProtocolType::PETSHOP_BUY_AUCTION,
                   NetworkGenerator::MakeCatActionData(serial), next);
    } else if (pick < 90) {
        signedPost("breedoffer", NetworkProtocolType::CROSS_BREED_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1), next);
    } else if (pick < 95) {
        const int32_t own = AnyCat();
        int32_t partner = AnyCat();
        if (partner == own && _cats.size() > 1)
            partner = _cats[(_random() % (_cats.size() - 1) + 1) % _cats.size()];
        signedPost("breed", NetworkProtocolType::CROSS_BREED_BREEDING,
                   NetworkGenerator::MakeCatBreedingData(own, partner), next);
    } else {
        const auto body = NetworkGenerator::MakeGetDataRequest(_userId);
        Post("mail", NetworkProtocolType::GET_MAIL_LIST, body.ToJson(), intended, next);
    }
}

void LoadClient::Run(const Pacing& pacing, std::function<void()> done) {
    _pacing = pacing;
    _finished = std::move(done);
    const auto start = Clock::now();
    _end = start + Ticks(std::chrono::duration<double>(pacing.seconds));
    _heartbeatEvery = Ticks(std::chrono::duration<double>(pacing.heartbeatSeconds));
    // Players start out of step with each other.
    _nextHeartbeat = start + Ticks(_heartbeatEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    _actionEvery = pacing.actionsPerSecond > 0
                       ? Ticks(std::chrono::duration<double>(1.0 / pacing.actionsPerSecond))
                       : Clock::duration::zero();
    _nextAction = start + Ticks(_actionEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    Next();
}

void LoadClient::Next() {
    const auto now = Clock::now();
    if (now >= _end) {
        _timer.cancel();
        _connection.Close();
        if (_finished) std::exchange(_finished, nullptr)();
        return;
    }
    if (now >= _nextHeartbeat) {
        const auto intended = _nextHeartbeat;
        _nextHeartbeat += _heartbeatEvery;
        Heartbeat(intended);
        return;
    }
    if (_pacing.actionsPerSecond <= 0) {
        Action(now, _pacing.snacksOnly);
        return;
    }
    if (now >= _nextAction) {
        if (now - _nextAction > std::chrono::milliseconds(1)) ++_samples.lateStarts;
        const auto intended = _nextAction;
        _nextAction += _actionEvery;
        Action(intended, _pacing.snacksOnly);
        return;
    }
    WaitUntil(std::min({_nextAction, _nextHeartbeat, _end}));
}

void LoadClient::Continue(int status) {
    if (status == 0) {
        WaitUntil(std::min(Clock::now() + Ticks(kRetryPause), _end));
        return;
    }
    Next();
}

void LoadClient::WaitUntil(Clock::time_point when) {
    _timer.expires_at(when);
    _timer.async_wait([this](const boost::system::error_code&) { Next(); });
}

}  // namespace PawmarkLoad
