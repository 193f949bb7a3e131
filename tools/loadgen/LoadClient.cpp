#include "tools/loadgen/LoadClient.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/base/JsonValue.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/Protocol.h"
#include "server/crypto/Signing.h"

namespace PawmarkLoad {
namespace {

using Clock = std::chrono::steady_clock;
using Pawmark::Common::NetworkConstants;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::Network::NetworkGenerator;

int64_t MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

}  // namespace

LoadClient::LoadClient(const std::string& host, int port, const std::string& caPath, std::string userId)
    : _client(std::make_unique<httplib::SSLClient>(host, port)), _userId(std::move(userId)) {
    _client->set_ca_cert_path(caPath.c_str());
    _client->enable_server_certificate_verification(true);
    _client->set_keep_alive(true);
    _client->set_tcp_nodelay(true);
    _client->set_read_timeout(30, 0);
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    _privateKey = keys.privateKey;
    _publicKey = keys.publicKey;
}

LoadClient::~LoadClient() = default;

int LoadClient::Post(NetworkProtocolType operation, const std::string& body, std::string* reply) {
    const auto result =
        _client->Post(PawmarkServer::OperationPath(operation).c_str(), body, "application/json");
    if (!result) return 0;
    if (reply != nullptr) *reply = result->body;
    return result->status;
}

std::string LoadClient::Signed(NetworkProtocolType operation, const Engine::JsonValue& data) const {
    return NetworkGenerator::MakeSignedGameRequest(operation, data, _userId, _privateKey,
                                                   &PawmarkServer::Signing::Sign)
        .ToJson();
}

void LoadClient::TakeBlockHash(const std::string& reply) {
    if (const auto parsed = Engine::JsonValue::Parse(reply)) {
        _blockHash = (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
    }
}

bool LoadClient::CreateAccount() {
    const auto data = NetworkGenerator::MakeCreateAccoundData(_userId);
    const std::string signature =
        PawmarkServer::Signing::Sign(_privateKey, NetworkGenerator::GetSignedData(data));
    const auto body = NetworkGenerator::MakeCreateAccount(_publicKey, data, signature);
    std::string reply;
    if (Post(NetworkProtocolType::CREATE_ACCOUNT, body.ToJson(), &reply) != 200) return false;
    const std::string login = Signed(NetworkProtocolType::LOGIN,
                                     NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (Post(NetworkProtocolType::LOGIN, login, &reply) == 200) {
            TakeBlockHash(reply);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void LoadClient::RunFor(double seconds) {
    const std::string login = Signed(NetworkProtocolType::LOGIN,
                                     NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
    const std::string snack = Signed(NetworkProtocolType::BUY_SNACK, NetworkGenerator::MakeBuySnack(1));
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::string reply;
    for (uint64_t round = 0; Clock::now() < end; ++round) {
        const auto start = Clock::now();
        int status = 0;
        switch (round % 3) {
            case 0: {
                const auto body = NetworkGenerator::MergeResponseData(
                    NetworkGenerator::MakeHeartBeat(_blockHash, ""), NetworkProtocolType::HEART_BEAT);
                status = Post(NetworkProtocolType::HEART_BEAT, body.ToJson(), &reply);
                if (status == 200) TakeBlockHash(reply);
                _samples.heartbeat.push_back(MicrosSince(start));
                break;
            }
            case 1:
                status = Post(NetworkProtocolType::LOGIN, login);
                _samples.login.push_back(MicrosSince(start));
                break;
            default:
                status = Post(NetworkProtocolType::BUY_SNACK, snack);
                _samples.ledger.push_back(MicrosSince(start));
                break;
        }
        if (status != 200) ++_samples.errors;
    }
}

}  // namespace PawmarkLoad
