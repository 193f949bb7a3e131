/*
 * Tests the service that stands between the game and a purchasing store: registering products,
 * buying, unpacking receipts and reporting failures. A scripted store records what the service
 * asks and reports readiness only when a test tells it to, so the time before and after
 * initialisation can be checked separately. Results come back through two callbacks that the
 * fixture collects as payloads and a failure count. The store and its ready state are shared by
 * all services of the process, while the listener is whichever service registered last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/purchase/InAppPurchaseService.h"
#include "tests/game/purchase/PurchaseStoreWorld.h"

namespace Pawmark::Purchase {
namespace {

// A store the test drives by hand: it records what the service asks and answers only when told.
class ScriptedStore : public IPurchasingStore, public IStoreController, public IExtensionProvider {
public:
    // Keeps each definition twice: in registered, to check what was asked for and in which order,
    // and in the collection the service searches when buying. It does not report readiness itself.
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) override {
        ++initializeCalls;
        _listener = listener;
        for (const ProductDefinition& definition : configuration.products()) {
            registered.push_back(definition);
            _products.Add(definition);
        }
    }
    void SetListener(IStoreListener* listener) override { _listener = listener; }
    IStoreListener* listener() const override { return _listener; }
    ProductCollection& products() override { return _products; }
    void InitiatePurchase(Product* product) override {
        // Stands for a store that fails in the middle of a purchase; the service has to catch
        // this.
        if (throwOnPurchase) throw std::runtime_error("store is busy");
        // Stores the pointer only. It is the product the service passed in, so tests can read its
        // definition afterwards.
        purchases.push_back(product);
    }

    // Needs an earlier InitializePurchasing, which sets the listener used here. The object passes
    // itself twice, as controller and as extension provider.
    void ReportReady() { _listener->OnInitialized(this, this); }

    int initializeCalls = 0;
    bool throwOnPurchase = false;
    std::vector<ProductDefinition> registered;
    std::vector<Product*> purchases;

private:
    IStoreListener* _listener = nullptr;
    ProductCollection _products;
};

// Each test starts with a fresh scripted store and one service whose callbacks write into the
// fixture.
class InAppPurchaseServiceTest : public Testing::PurchaseStoreWorld {
protected:
    void SetUp() override {
        PurchaseStoreWorld::SetUp();
        _store = std::make_shared<ScriptedStore>();
        // The store has to be in place before InitializePurchasing, which hands it the products
        // and the listener.
        InAppPurchaseService::SetStore(_store);
        _service = Engine::GameObject::Create("Purchase")->AddComponent<InAppPurchaseService>();
        _service->onPurchaseResultSuccess = [this](const std::string& payload) {
            _payloads.push_back(payload);
        };
        _service->onPurchaseResultFailed = [this] { ++_failures; };
    }

    // Brings the service to the state in which buying works, with two products registered.
    void InitializeReady() {
        _service->InitializePurchasing({"gem.100", "gem.550"});
        _store->ReportReady();
    }

    std::shared_ptr<ScriptedStore> _store;
    InAppPurchaseService* _service = nullptr;
    std::vector<std::string> _payloads;
    int _failures = 0;
};

TEST_F(InAppPurchaseServiceTest, RegistersEveryRealProductIdInOrderAsConsumable) {
    // The empty id and "test" are left out and the others keep their order, so five ids give three
    // products.
    _service->InitializePurchasing({"gem.100", "", "test", "gem.550", "gem.1200"});
    ASSERT_EQ(_store->registered.size(), 3u);
    EXPECT_EQ(_store->registered[0].id, "gem.100");
    EXPECT_EQ(_store->registered[1].id, "gem.550");
    EXPECT_EQ(_store->registered[2].id, "gem.1200");
    for (const auto& definition : _store->registered) EXPECT_EQ(definition.type, ProductType::Consumable);
    EXPECT_EQ(_store->listener(), _service);
    EXPECT_FALSE(InAppPurchaseService::IsInitialized()) << "not before the store reports";

    _store->ReportReady();
    EXPECT_TRUE(InAppPurchaseService::IsInitialized());
    EXPECT_TRUE(Logged("OnInitialized"));
}

TEST_F(InAppPurchaseServiceTest, StoreIsInitialisedOncePerProcessAndALaterServiceTakesOverItsReports) {
    InitializeReady();
    auto* later = Engine::GameObject::Create("Later")->AddComponent<InAppPurchaseService>();
    // The store is already initialised, so gem.4000 is not registered and the count stays at two.
    // Only the listener changes to the later service.
    later->InitializePurchasing({"gem.4000"});
    EXPECT_EQ(_store->initializeCalls, 1);
    EXPECT_EQ(_store->registered.size(), 2u);
    EXPECT_EQ(_store->listener(), later);

    Engine::GameObject::Destroy(later->gameObject());
    // Destruction takes effect during the step. The service has to withdraw itself as listener
    // then, or the store would hold a dangling pointer.
    Step();
    EXPECT_EQ(_store->listener(), nullptr) << "a destroyed service is never reported to";
    // Readiness belongs to the store and not to the service, so it outlasts the destroyed one.
    EXPECT_TRUE(InAppPurchaseService::IsInitialized());
}

TEST_F(InAppPurchaseServiceTest, BuyingBeforeTheStoreIsReadyDoesNothing) {
    _service->InitializePurchasing({"gem.100"});
    _service->BuyProductID("gem.100");
    EXPECT_TRUE(_store->purchases.empty());
    EXPECT_TRUE(Logged("BuyProductID"));
    // The first log line appears on every call, the second only once a purchase is really handed
    // to the store.
    EXPECT_FALSE(Logged("BuyProductID 2"));
}

TEST_F(InAppPurchaseServiceTest, BuysOnlyRegisteredProductsThatAreAvailable) {
    InitializeReady();
    // Three refusals in turn: "test" and gem.9999 were never registered, and gem.550 is registered
    // but marked unavailable.
    _service->BuyProductID("test");
    _service->BuyProductID("gem.9999");
    _store->products().WithID("gem.550")->SetAvailableToPurchase(false);
    _service->BuyProductID("gem.550");
    EXPECT_TRUE(_store->purchases.empty());

    // The counter-check: a registered and available product does reach the store.
    _service->BuyProductID("gem.100");
    ASSERT_EQ(_store->purchases.size(), 1u);
    EXPECT_EQ(_store->purchases[0]->definition().id, "gem.100");
    EXPECT_TRUE(Logged("BuyProductID 2"));
}

TEST_F(InAppPurchaseServiceTest, AnErrorOfTheStoreWhileBuyingIsLogged) {
    InitializeReady();
    _store->throwOnPurchase = true;
    // The exception must not leave this call, since it would end the test; the service turns it
    // into an error log line.
    _service->BuyProductID("gem.100");
    EXPECT_TRUE(LoggedError("store is busy"));
}

TEST_F(InAppPurchaseServiceTest, ProcessPurchaseHandsOnThePayloadAndAlwaysCompletes) {
    InitializeReady();
    // A receipt, and whether its payload should reach the success callback.
    struct Case {
        const char* receipt;
        bool handedOn;
    };
    // Only a receipt that is a JSON object with a text Payload is handed on. The others lack the
    // member, are no JSON, are an array, hold an object as Payload, or are empty.
    const Case cases[] = {
        {R"({"Store":"SandboxStore","TransactionID":"t1","Payload":"{\"product_id\":\"gem.100\"}"})", true},
        {R"({"Store":"SandboxStore","TransactionID":"t2"})", false},
        {"not json at all", false},
        {R"(["Payload"])", false},
        {R"({"Payload": {"product_id": "gem.100"}})", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receipt);
        // Payloads are cleared for each case, so one handed on earlier cannot hide a wrong result.
        _payloads.clear();
        Product* product = _store->products().WithID("gem.100");
        product->SetReceipt(c.receipt);
        // Complete is expected even when the receipt cannot be read, so a bad receipt neither
        // throws nor leaves the purchase pending.
        EXPECT_EQ(_service->ProcessPurchase(PurchaseEventArgs(product)), PurchaseProcessingResult::Complete);
        if (c.handedOn) {
            // The payload arrives unescaped by one level: the text inside the receipt's string,
            // itself JSON, and not a parsed object.
            EXPECT_EQ(_payloads, (std::vector<std::string>{R"({"product_id":"gem.100"})"}));
        } else {
            EXPECT_TRUE(_payloads.empty());
        }
    }
    EXPECT_TRUE(Logged("ProcessPurchase: PASS. Product: 'gem.100'"));
    EXPECT_TRUE(Logged("ProcessPurchase receipt : not json at all"));
    EXPECT_TRUE(LoggedError("ProcessPurchase Exception : "));
    // A null product is accepted too and still completes.
    EXPECT_EQ(_service->ProcessPurchase(PurchaseEventArgs(nullptr)), PurchaseProcessingResult::Complete);
}

TEST_F(InAppPurchaseServiceTest, FailuresAreReportedAndLogged) {
    InitializeReady();
    _service->OnPurchaseFailed(_store->products().WithID("gem.550"), PurchaseFailureReason::UserCancelled);
    // The failure callback has no arguments, so the reason for the failure is found only in the
    // log.
    EXPECT_EQ(_failures, 1);
    EXPECT_TRUE(Logged("OnPurchaseFailed: FAIL. Product: 'gem.550', PurchaseFailureReason: UserCancelled"));
    _service->OnInitializeFailed(InitializationFailureReason::AppNotKnown);
    EXPECT_TRUE(Logged("OnInitializeFailed : AppNotKnown"));
}

}  // namespace
}  // namespace Pawmark::Purchase
