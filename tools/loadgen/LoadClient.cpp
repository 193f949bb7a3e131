#include "tools/loadgen/LoadClient.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/base/JsonValue.h"
#include "server/crypto/Signing.h"

namespace PawmarkLoad {
namespace {

using Clock = std::chrono::steady_clock;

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

int LoadClient::Post(const std::string& path, const std::string& body, std::string* reply) {
    const auto result = _client->Post(path.c_str(), body, "application/json");
    if (!result) return 0;
    if (reply != nullptr) *reply = result->body;
    return result->status;
}

std::string LoadClient::Signed(const std::string& data, int protocol) const {
    auto body = Engine::JsonValue::MakeObject();
    body.Set("user_id", _userId);
    body.Set("signature", PawmarkServer::Signing::Sign(_privateKey, data));
    body.Set("version_info", "1.0.0");
    body.Set("data", data);
    if (protocol != 0) body.Set("protocol", protocol);
    return body.ToJson();
}

bool LoadClient::CreateAccount() {
    auto inner = Engine::JsonValue::MakeObject();
    inner.Set("user_id", _userId);
    const std::string data = inner.ToJson();
    auto body = Engine::JsonValue::MakeObject();
    body.Set("publickey", _publicKey);
    body.Set("signature", PawmarkServer::Signing::Sign(_privateKey, data));
    body.Set("version_info", "1.0.0");
    body.Set("data", data);
    std::string reply;
    if (Post("/auth_create", body.ToJson(), &reply) != 200) return false;
    const std::string login = Signed("{\"default_check_data\":\"/login\"}", 0);
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (Post("/login", login, &reply) == 200) {
            if (const auto parsed = Engine::JsonValue::Parse(reply)) _blockHash = (*parsed)["last_block_hash"].AsString();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void LoadClient::RunFor(double seconds) {
    const std::string login = Signed("{\"default_check_data\":\"/login\"}", 0);
    const std::string snack = Signed("{\"count\":1}", 9);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::string reply;
    for (uint64_t round = 0; Clock::now() < end; ++round) {
        const auto start = Clock::now();
        int status = 0;
        switch (round % 3) {
            case 0: {
                auto body = Engine::JsonValue::MakeObject();
                body.Set("last_block_hash", _blockHash);
                body.Set("last_checking_block_hash", "");
                body.Set("version_info", "1.0.0");
                body.Set("protocol", 26);
                status = Post("/heart_beat", body.ToJson(), &reply);
                if (status == 200) {
                    if (const auto parsed = Engine::JsonValue::Parse(reply)) {
                        _blockHash = (*parsed)["last_block_hash"].AsString();
                    }
                }
                _samples.heartbeat.push_back(MicrosSince(start));
                break;
            }
            case 1:
                status = Post("/login", login);
                _samples.login.push_back(MicrosSince(start));
                break;
            default:
                status = Post("/cat_food_buy", snack);
                _samples.ledger.push_back(MicrosSince(start));
                break;
        }
        if (status != 200) ++_samples.errors;
    }
}

}  // namespace PawmarkLoad
