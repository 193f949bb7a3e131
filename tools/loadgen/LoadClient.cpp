#include "tools/loadgen/LoadClient.h"

#include <httplib.h>

#include <algorithm>
#include <thread>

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

}  // namespace

LoadClient::LoadClient(const std::string& host, int port, const std::string& caPath, std::string userId,
                       uint64_t seed)
    : _client(std::make_unique<httplib::SSLClient>(host, port)), _userId(std::move(userId)), _random(seed) {
    _client->set_ca_cert_path(caPath.c_str());
    _client->enable_server_certificate_verification(true);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
    _client->set_connection_timeout(5, 0);
    _client->set_read_timeout(10, 0);
    _client->set_write_timeout(10, 0);
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    _privateKey = keys.privateKey;
    _publicKey = keys.publicKey;
}

LoadClient::~LoadClient() = default;

int LoadClient::Post(const std::string& kind, Operation operation, const std::string& body,
                     Clock::time_point intended, std::string* reply) {
    const auto result =
        _client->Post(PawmarkServer::OperationPath(operation).c_str(), body, "application/json");
    _samples.latencies[kind].push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - intended).count());
    if (!result) {
        ++_samples.unanswered;
        return 0;
    }
    if (result->status != 200) ++_samples.errors;
    if (reply != nullptr) *reply = result->body;
    return result->status;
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

bool LoadClient::CreateAccount(double waitSeconds) {
    const auto data = NetworkGenerator::MakeCreateAccoundData(_userId);
    const std::string signature =
        PawmarkServer::Signing::Sign(_privateKey, NetworkGenerator::GetSignedData(data));
    const auto body = NetworkGenerator::MakeCreateAccount(_publicKey, data, signature);
    std::string reply;
    if (Post("create", NetworkProtocolType::CREATE_ACCOUNT, body.ToJson(), Clock::now(), &reply) != 200) {
        return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(waitSeconds));
    while (Clock::now() < deadline) {
        const std::string login = Signed(NetworkProtocolType::LOGIN,
                                         NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
        const auto result = _client->Post(PawmarkServer::OperationPath(NetworkProtocolType::LOGIN).c_str(),
                                          login, "application/json");
        if (result && result->status == 200) {
            TakeLogin(result->body);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int32_t LoadClient::AnyCat() {
    if (_cats.empty()) return 1;
    return _cats[_random() % _cats.size()];
}

void LoadClient::Heartbeat(Clock::time_point intended) {
    const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeHeartBeat(_blockHash, ""),
                                                          NetworkProtocolType::HEART_BEAT);
    std::string reply;
    if (Post("heartbeat", NetworkProtocolType::HEART_BEAT, body.ToJson(), intended, &reply) == 200) {
        if (const auto parsed = Engine::JsonValue::Parse(reply)) {
            _blockHash = (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
        }
    }
}

void LoadClient::Action(Clock::time_point intended, bool snacksOnly) {
    // Weights of a player's day: mostly care and purchases, some market and breeding.
    const uint64_t pick = snacksOnly ? 40 : _random() % 100;
    std::string reply;
    auto signedPost = [&](const char* kind, NetworkProtocolType operation, const Engine::JsonValue& data) {
        ++_samples.signedRequests;
        return Post(kind, operation, Signed(operation, data), intended, &reply);
    };
    if (pick < 12) {
        if (signedPost("login", NetworkProtocolType::LOGIN,
                       NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN)) == 200) {
            TakeLogin(reply);
        }
    } else if (pick < 34) {
        signedPost("feed", NetworkProtocolType::CAT_FEED, NetworkGenerator::MakeCatActionData(AnyCat()));
    } else if (pick < 56) {
        signedPost("snack", NetworkProtocolType::BUY_SNACK,
                   NetworkGenerator::MakeBuySnack(static_cast<int32_t>(1 + _random() % 3)));
    } else if (pick < 66) {
        signedPost("box", NetworkProtocolType::PETSHOP_BUY_BOX,
                   NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::PETSHOP_BUY_BOX));
    } else if (pick < 74) {
        const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeGetDataRequest(_userId),
                                                              NetworkProtocolType::GET_AUCTION_CAT_LIST);
        if (Post("shoplist", NetworkProtocolType::GET_AUCTION_CAT_LIST, body.ToJson(), intended, &reply) ==
            200) {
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
    } else if (pick < 80) {
        signedPost("offer", NetworkProtocolType::PETSHOP_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1));
    } else if (pick < 86) {
        const int32_t serial = _offers.empty() ? AnyCat() : _offers[_random() % _offers.size()].first;
        signedPost("buy", NetworkProtocolType::PETSHOP_BUY_AUCTION,
                   NetworkGenerator::MakeCatActionData(serial));
    } else if (pick < 90) {
        signedPost("breedoffer", NetworkProtocolType::CROSS_BREED_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1));
    } else if (pick < 95) {
        const int32_t own = AnyCat();
        int32_t partner = AnyCat();
        if (partner == own && _cats.size() > 1)
            partner = _cats[(_random() % (_cats.size() - 1) + 1) % _cats.size()];
        signedPost("breed", NetworkProtocolType::CROSS_BREED_BREEDING,
                   NetworkGenerator::MakeCatBreedingData(own, partner));
    } else {
        const auto body = NetworkGenerator::MakeGetDataRequest(_userId);
        Post("mail", NetworkProtocolType::GET_MAIL_LIST, body.ToJson(), intended, &reply);
    }
}

void LoadClient::Run(const Pacing& pacing) {
    const auto start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pacing.seconds));
    const auto heartbeatEvery =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pacing.heartbeatSeconds));
    // Players start out of step with each other.
    auto nextHeartbeat = start + std::chrono::duration_cast<Clock::duration>(
                                     heartbeatEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    const bool openLoop = pacing.actionsPerSecond > 0;
    const auto actionEvery = openLoop ? std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / pacing.actionsPerSecond))
                                      : Clock::duration::zero();
    auto nextAction = start + std::chrono::duration_cast<Clock::duration>(
                                  actionEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    while (true) {
        const auto now = Clock::now();
        if (now >= end) break;
        if (now >= nextHeartbeat) {
            Heartbeat(nextHeartbeat);
            nextHeartbeat += heartbeatEvery;
            continue;
        }
        if (!openLoop) {
            Action(now, pacing.snacksOnly);
            continue;
        }
        if (now >= nextAction) {
            if (now - nextAction > std::chrono::milliseconds(1)) ++_samples.lateStarts;
            Action(nextAction, pacing.snacksOnly);
            nextAction += actionEvery;
            continue;
        }
        std::this_thread::sleep_until(std::min({nextAction, nextHeartbeat, end}));
    }
}

}  // namespace PawmarkLoad
