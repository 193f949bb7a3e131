// A gem purchase from the sandbox store to the credit, against a real pawmark-server on a loopback port
// that trusts the sandbox store's public key, over HTTPS with the server's own CA.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/net/curl/CurlWebBackend.h"
#include "game/common/NetworkConstants.h"
#include "game/network/NetworkManager.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/purchase/SandboxStore.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "tests/game/processor/PurchaseTestWorld.h"
#include "tests/server/ServerHarness.h"

namespace Pawmark::Purchase {
namespace {

using Engine::JsonValue;

class SandboxPurchaseServerTest : public Pawmark::Testing::PurchaseTestWorld {
protected:
    void SetUp() override {
        PurchaseTestWorld::SetUp();
        std::string signature;
        // A new key pair for each test: the public half goes to the server on its command line,
        // the private half to the store's settings further down. Receipts verify only because both
        // come from this one call.
        Utils::PawmarkCrypto::CryptoGenerateKey("", _storePrivateKey, _storePublicKey, signature);
        ASSERT_FALSE(_storePublicKey.empty());

        _server = std::make_unique<PawmarkServerTest::ServerProcess>(
            _serverDir.Path() + "/data", ShippedRoot().string(),
            std::vector<std::string>{"--store-public-key", _storePublicKey});
        _server->Start();
        _harness = std::make_unique<PawmarkServerTest::GameClient>(_server->Port(), _server->CaPath());
        _player = PawmarkServerTest::NewPlayer("buyer");
        // The account is created through the harness, so it exists on the server before the game
        // client sends anything under the same id and key.
        const auto created = _harness->Apply(_player, PawmarkServer::Operation::CREATE_ACCOUNT, JsonValue());
        ASSERT_TRUE(created.found && created.done) << _server->LogText();

        // The client side: the real transport over verified HTTPS to the local server.
        Common::NetworkConstants::SetServerUrl("localhost");
        // The port setting carries its own colon: port 8443 would be passed as ":8443".
        Common::NetworkConstants::SetServerPort(":" + std::to_string(_server->Port()));
        Engine::CurlWebBackend::Settings settings;
        // The server's certificate comes from its own CA, so verification needs this file to
        // succeed.
        settings.caFile = _server->CaPath();
        Engine::WebRequest::SetBackend(std::make_shared<Engine::CurlWebBackend>(settings));

        Player().SetPlayerName(_player.id);
        Player().SetPrivateKey(_player.privateKey);
        // The local count starts at 0 whatever the server holds, which lets the test wait for
        // exactly 100 after the purchase.
        Player().SetPlayerGem(0);
        // Read after the account creation, so the client starts from the hash the harness holds at
        // that point.
        Network::NetworkManager::Instance()->SetBlockHash(_harness->CursorHash());
        auto* heartBeat =
            Engine::GameObject::Create("HeartBeat")->AddComponent<Processor::HeartBeatProcessor>();
        heartBeat->SetCallTime(0.1f);

        // Must precede the store's start: without a key it reports PurchasingUnavailable instead
        // of initialising.
        SandboxStoreSettings::SetStorePrivateKey(_storePrivateKey);
        _store = std::make_shared<SandboxStore>();
        InAppPurchaseService::SetStore(_store);
        Engine::GameObject* object = Engine::GameObject::Create("PurchaseProcessor");
        object->AddComponent<InAppPurchaseService>();
        _purchase = object->AddComponent<Processor::PurchaseProcessor>();
    }

    void TearDown() override {
        // The client's world goes first, while the server is still running; the server is stopped
        // last. It may be null here if SetUp ended early at an assertion.
        PurchaseTestWorld::TearDown();
        _harness.reset();
        if (_server) _server->Stop();
    }

    // Steps frames in real time until the condition holds (at most 20 s).
    static bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Step();
            // The pause is real time, which the server process and the transport need to answer;
            // frames alone would not wait for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Evaluated once more after the loop, so a condition met by the last step before the
        // deadline still counts.
        return condition();
    }

    // The player's gems as the server has them.
    uint64_t ServerGems() {
        // Asks with a signed LOGIN through the harness rather than the game client, so the figure
        // does not depend on what the client credited locally.
        const auto reply = _harness->Signed(_player, PawmarkServer::Operation::LOGIN,
                                            PawmarkServerTest::CheckData(PawmarkServer::Operation::LOGIN));
        return reply.json["result"]["gem"].AsULong();
    }

    PawmarkServerTest::TempDir _serverDir;
    std::unique_ptr<PawmarkServerTest::ServerProcess> _server;
    std::unique_ptr<PawmarkServerTest::GameClient> _harness;
    PawmarkServerTest::Player _player;
    std::string _storePrivateKey;
    std::string _storePublicKey;
    std::shared_ptr<SandboxStore> _store;
    Processor::PurchaseProcessor* _purchase = nullptr;
};

TEST_F(SandboxPurchaseServerTest, BoughtGemsAreCreditedOnceAndAReplayedReceiptIsRefused) {
    const uint64_t startGems = ServerGems();
    // The store reports readiness in a later frame, so buying has to wait for it.
    ASSERT_TRUE(StepUntil([] { return InAppPurchaseService::IsInitialized(); }));

    _purchase->BuyGem(1);
    ASSERT_TRUE(StepUntil([] { return Player().GetPlayerGem() == 100u; })) << _server->LogText();
    EXPECT_TRUE(StepUntil([] { return SpinnerKeys().empty(); }));
    EXPECT_EQ(ServerGems(), startGems + 100u);

    // The same receipt again: the server has seen its transaction id and refuses it.
    const Product* product = _store->products().WithID("pawmark.gem.100");
    ASSERT_NE(product, nullptr);
    // The receipt is JSON whose Payload member is a string, itself JSON text. That inner text is
    // what gets sent.
    const std::string payload = ParseJson(product->receipt())["Payload"].AsString();
    ASSERT_FALSE(payload.empty());
    _purchase->RequestBuyGem(payload);
    // The spinner key is up as soon as the call returns, so the wait for an empty set below cannot
    // pass before the request has ended.
    EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{18}));
    ASSERT_TRUE(StepUntil([] { return SpinnerKeys().empty(); })) << "released by the refusal";
    // A few more frames, so that a wrongly granted second credit would have time to show up before
    // the counts are compared.
    Step(5);
    EXPECT_EQ(Player().GetPlayerGem(), 100u);
    EXPECT_EQ(ServerGems(), startGems + 100u);
}

}  // namespace
}  // namespace Pawmark::Purchase
