/*
 * Follows a gem purchase from the shop row to the credited gems. BuyGem looks up a row and asks
 * the store for its product; the store's signed payload then goes out as a verification request,
 * and gems are added only when a block transaction returns that payload. The fixture installs a
 * sandbox store with its own key pair before the processor starts, and other tests swap in a
 * silent store or leave out the store wrapper. Because the store is held statically by the
 * service, it has to be set before CreateProcessor runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/purchase/SandboxStore.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "tests/game/processor/PurchaseTestWorld.h"

namespace Pawmark::Processor {
namespace {

using Engine::JsonValue;
using Purchase::InAppPurchaseService;
using Purchase::SandboxStore;

// A store that registers products but never answers its initialisation.
class SilentStore : public Purchase::IPurchasingStore {
public:
    // Takes the listener but never calls it back, so the service stays uninitialised for as long
    // as this store is in use.
    void Initialize(Purchase::IStoreListener* listener, const Purchase::ConfigurationBuilder&) override {
        _listener = listener;
        ++initializeCalls;
    }
    void SetListener(Purchase::IStoreListener* listener) override { _listener = listener; }
    Purchase::IStoreListener* listener() const override { return _listener; }
    int initializeCalls = 0;

private:
    Purchase::IStoreListener* _listener = nullptr;
};

// Keeps the store and its keys next to the processor, so tests can check the store's signature or
// decline a purchase themselves.
class PurchaseProcessorTest : public Testing::PurchaseTestWorld {
protected:
    void SetUp() override {
        PurchaseTestWorld::SetUp();
        std::string signature;
        // A second key pair beside the player's. The sandbox store signs with the private half,
        // and tests check its payloads with the public half.
        Utils::PawmarkCrypto::CryptoGenerateKey("", _storePrivateKey, _storePublicKey, signature);
        Purchase::SandboxStoreSettings::SetStorePrivateKey(_storePrivateKey);
        _store = std::make_shared<SandboxStore>();
        InAppPurchaseService::SetStore(_store);
    }

    // The processor and its store wrapper on one object, started.
    void CreateProcessor(bool withService = true) {
        Engine::GameObject* object = Engine::GameObject::Create("PurchaseProcessor");
        // The processor takes the wrapper from its own object, so leaving it out gives a processor
        // without a purchase service.
        if (withService) object->AddComponent<InAppPurchaseService>();
        _purchase = object->AddComponent<PurchaseProcessor>();
        // Lets the components start and the store answer its initialisation before a test buys
        // anything.
        Step(2);
    }

    // Buys a gem-shop row and steps until its verification request is waiting.
    std::shared_ptr<Engine::WebRequest> BuyAndWaitForVerification(int32_t index) {
        // Waits at most five steps and compares with the earlier count, so an older request is
        // never mistaken for a new one. A null result means nothing was sent, which several tests
        // rely on.
        const size_t before = _backend->Started().size();
        _purchase->BuyGem(index);
        for (int frame = 0; frame < 5 && _backend->Started().size() == before; ++frame) Step();
        return _backend->Started().size() > before ? _backend->Started().back() : nullptr;
    }

    // Builds the transaction a block would bring for this request. The data text is copied
    // unchanged, because the handler reads the bought product from it.
    JsonValue VerifiedTransaction(const std::shared_ptr<Engine::WebRequest>& request) const {
        JsonValue transaction = JsonValue::MakeObject();
        transaction.Set("type", 18);
        transaction.Set("user_id", kUserId);
        transaction.Set("data", BodyOf(*request)["data"]);
        transaction.Set("add_data", JsonValue::MakeObject());
        return transaction;
    }

    std::string _storePrivateKey;
    std::string _storePublicKey;
    std::shared_ptr<SandboxStore> _store;
    PurchaseProcessor* _purchase = nullptr;
};

TEST_F(PurchaseProcessorTest, EveryReplyHandlerOfItsOperationsIsCallableByName) {
    CreateProcessor();
    ExpectHandlersCallableByName(*_purchase, "PurchaseProcessor");
}

TEST_F(PurchaseProcessorTest, StartRegistersTheGemProductsOfTheShopTable) {
    CreateProcessor();
    EXPECT_EQ(PurchaseProcessor::Instance(), _purchase);
    ASSERT_NE(_purchase->PurchaseService(), nullptr);
    EXPECT_TRUE(InAppPurchaseService::IsInitialized());
    std::vector<std::string> ids;
    for (const Purchase::Product& product : _store->products().all()) ids.push_back(product.definition().id);
    // The ids have to arrive in the order of the table rows.
    EXPECT_EQ(ids, (std::vector<std::string>{"pawmark.gem.100", "pawmark.gem.550", "pawmark.gem.1200",
                                             "pawmark.gem.4000"}))
        << "the table's \"test\" row never reaches the store";
}

TEST_F(PurchaseProcessorTest, APurchaseSendsTheStorePayloadSignedByThePlayer) {
    CreateProcessor();
    // Row 2 is the product with 550 gems; the remembered index and amount below belong to it.
    auto request = BuyAndWaitForVerification(2);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url(), "https://game.test:8443/cash_verify");
    EXPECT_EQ(_purchase->RequestIndex(), 2);
    EXPECT_EQ(_purchase->RequestGemAmount(), 550);
    const JsonValue body = BodyOf(*request);
    EXPECT_EQ(MemberNames(body),
              (std::vector<std::string>{"user_id", "signature", "version_info", "data", "protocol"}));
    EXPECT_EQ(body["protocol"].AsInt(), 18);
    EXPECT_TRUE(SignedByPlayer(body)) << "signed over the payload text";
    // The data member is JSON kept as text, since the player's signature covers exactly that text;
    // it has to be parsed a second time.
    const JsonValue payload = ParseJson(body["data"].AsString());
    EXPECT_EQ(payload["product_id"].AsString(), "pawmark.gem.550");
    std::string result;
    // Two signatures are nested here: the store's inside the payload, checked with the store's
    // public key, and the player's around the whole payload.
    EXPECT_TRUE(Utils::PawmarkCrypto::CryptoCheckVerify(_storePublicKey, SandboxStore::SignedText(payload),
                                                        payload["signature"].AsString(), result));
    EXPECT_EQ(SpinnerKeys(), (std::set<int32_t>{18}));
}

TEST_F(PurchaseProcessorTest, RowsWithoutARealProductIdBuyNothing) {
    CreateProcessor();
    EXPECT_FALSE(BuyAndWaitForVerification(5)) << "product id \"test\"";
    // The row's amount is remembered even though its product is then refused, so a remembered
    // amount does not prove that a purchase began.
    EXPECT_EQ(_purchase->RequestGemAmount(), 10);
    EXPECT_FALSE(BuyAndWaitForVerification(42)) << "no such row";
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(PurchaseProcessorTest, AStoreThatNeverAnswersLeavesEveryTapWithoutEffect) {
    auto silent = std::make_shared<SilentStore>();
    // Replaces the sandbox store from SetUp, and must come before the processor starts and
    // registers its products.
    InAppPurchaseService::SetStore(silent);
    CreateProcessor();
    EXPECT_EQ(silent->initializeCalls, 1);
    EXPECT_FALSE(BuyAndWaitForVerification(1));
    EXPECT_FALSE(InAppPurchaseService::IsInitialized());
}

TEST_F(PurchaseProcessorTest, WithoutItsStoreWrapperTheProcessorBuysNothing) {
    CreateProcessor(false);
    EXPECT_EQ(_purchase->PurchaseService(), nullptr);
    EXPECT_FALSE(BuyAndWaitForVerification(1));
}

TEST_F(PurchaseProcessorTest, ACancelledStorePurchaseSendsNothing) {
    CreateProcessor();
    // Without automatic approval the purchase stays open in the store until Decline ends it, which
    // gives the test time to cancel.
    _store->SetAutoApprove(false);
    _purchase->BuyGem(1);
    ASSERT_TRUE(_store->Decline());
    Step(2);
    EXPECT_TRUE(_backend->Started().empty());
    EXPECT_TRUE(
        Logged("OnPurchaseFailed: FAIL. Product: 'pawmark.gem.100', PurchaseFailureReason: UserCancelled"));
}

TEST_F(PurchaseProcessorTest, RefusedVerificationShowsItsErrorAndCreditsNothing) {
    CreateProcessor();
    Player().SetPlayerGem(7);
    ReplyAndStep(BuyAndWaitForVerification(1), 400, R"({"error_code": 22})");
    EXPECT_EQ(ShownErrorCode(), 22);
    EXPECT_TRUE(SpinnerKeys().empty());
    // The balance starts at 7 and not 0, so both a credit and a reset would be noticed.
    EXPECT_EQ(Player().GetPlayerGem(), 7u);
}

TEST_F(PurchaseProcessorTest, AcceptedVerificationCreditsOnlyWhenTheBlockBringsIt) {
    CreateProcessor();
    Player().SetPlayerGem(7);
    auto request = BuyAndWaitForVerification(3);
    // The direct reply confirms the request only. Crediting here as well as in the block would pay
    // out twice.
    ReplyAndStep(request, 200, "{}");
    EXPECT_EQ(Player().GetPlayerGem(), 7u);

    _purchase->ParsingResultFailBuyGem(VerifiedTransaction(request));
    EXPECT_EQ(Player().GetPlayerGem(), 7u);
    // With neither type, user nor data the handler adds nothing, although row 3 is still
    // remembered.
    _purchase->ParsingResultSuccessBuyGem(JsonValue::MakeObject());
    EXPECT_EQ(Player().GetPlayerGem(), 7u) << "an empty transaction credits nothing";
    _purchase->ParsingResultSuccessBuyGem(VerifiedTransaction(request));
    // 7 + 1200 = 1207, credited once.
    EXPECT_EQ(Player().GetPlayerGem(), 1207u);
}

TEST_F(PurchaseProcessorTest, TwoPurchasesVerifiedInOneHeartbeatEachCreditTheirOwnProduct) {
    CreateProcessor();
    auto* heartBeat = Engine::GameObject::Create("HeartBeat")->AddComponent<HeartBeatProcessor>();
    Player().SetPlayerGem(0);
    auto first = BuyAndWaitForVerification(1);   // 100 gems
    auto second = BuyAndWaitForVerification(2);  // 550 gems
    ASSERT_TRUE(first && second);
    // The second purchase has overwritten the remembered amount. Crediting from it twice would
    // give 1100 instead of 100 + 550 = 650.
    EXPECT_EQ(_purchase->RequestGemAmount(), 550);

    JsonValue block = JsonValue::MakeObject();
    // Both transactions sit in the same block and are handled in one heartbeat. The key must be
    // spelled exactly like this, as the heartbeat looks it up by name.
    block.Member("transation_list").Add(VerifiedTransaction(first));
    block.Member("transation_list").Add(VerifiedTransaction(second));
    JsonValue reply = JsonValue::MakeObject();
    reply.Set("last_block_hash", "h2");
    reply.Member("block_list").Add(std::move(block));
    heartBeat->ParsingHeartBeat(reply);
    EXPECT_EQ(Player().GetPlayerGem(), 650u);
    EXPECT_TRUE(SpinnerKeys().empty());
}

TEST_F(PurchaseProcessorTest, AVerificationWhosePayloadCannotBeReadCreditsTheLastRowBought) {
    CreateProcessor();
    Player().SetPlayerGem(0);
    // No step follows: BuyGem remembers the row at once, and that row is the fallback tested here.
    _purchase->BuyGem(2);
    // Three unreadable cases: text that is no JSON, a product missing from the table, and no data
    // member at all, which the empty string selects. Each falls back to row 2 and adds 550, so the
    // balance ends at 1650.
    for (const char* data : {"not json", R"({"product_id": "pawmark.gem.unknown"})", ""}) {
        SCOPED_TRACE(data);
        JsonValue transaction = JsonValue::MakeObject();
        transaction.Set("type", 18);
        transaction.Set("user_id", kUserId);
        if (*data) transaction.Set("data", data);
        const uint64_t before = Player().GetPlayerGem();
        _purchase->ParsingResultSuccessBuyGem(transaction);
        EXPECT_EQ(Player().GetPlayerGem(), before + 550u);
    }
}

}  // namespace
}  // namespace Pawmark::Processor
