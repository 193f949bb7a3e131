/*
 * Connects the game to one process-wide store and turns the store's reports into the two result
 * callbacks. InitializePurchasing comes first; the store answers later through OnInitialized,
 * which fills the static controller and provider that BuyProductID depends on. A finished purchase
 * then arrives in ProcessPurchase, where the payload is taken out of the receipt, and a failed one
 * in OnPurchaseFailed. The callbacks belong to each service, while the store and its ready state
 * are shared by all of them.
 */
#include "game/purchase/InAppPurchaseService.h"

#include <exception>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "game/purchase/ConfigurationBuilder.h"
#include "game/purchase/SandboxStore.h"

namespace Pawmark::Purchase {

namespace {
// A product id the gem table uses for rows that must never reach the store.
constexpr std::string_view kTestProductId = "test";
}  // namespace

IStoreController* InAppPurchaseService::_storeController = nullptr;
IExtensionProvider* InAppPurchaseService::_extensionProvider = nullptr;
std::shared_ptr<IPurchasingStore> InAppPurchaseService::s_store;

bool InAppPurchaseService::IsInitialized() {
    return _storeController != nullptr && _extensionProvider != nullptr;
}

IPurchasingStore& InAppPurchaseService::Store() {
    // The sandbox store is made on first use, so a store set through SetStore before that is used
    // instead.
    if (!s_store) s_store = std::make_shared<SandboxStore>();
    return *s_store;
}

void InAppPurchaseService::SetStore(std::shared_ptr<IPurchasingStore> store) {
    // Both pointers came from the previous store and are not owned here, so they are cleared
    // before that store is released and could leave them dangling.
    _storeController = nullptr;
    _extensionProvider = nullptr;
    s_store = std::move(store);
}

void InAppPurchaseService::ResetStoreState() {
    SetStore(nullptr);
}

void InAppPurchaseService::InitializePurchasing(const std::vector<std::string>& productIds) {
    if (IsInitialized()) {
        // The store stays initialised for the whole process; a service of a later scene only takes
        // over as the one the store reports purchases to.
        Store().SetListener(this);
        return;
    }
    ConfigurationBuilder builder;
    for (const std::string& id : productIds) {
        // For the ids "gem_a", "" and "test", only "gem_a" reaches the builder.
        if (id.empty() || id == kTestProductId) continue;
        builder.AddProduct(id, ProductType::Consumable);
    }
    // Readiness is reported later, so IsInitialized() stays false after this call until
    // OnInitialized runs.
    Store().Initialize(this, builder);
}

void InAppPurchaseService::BuyProductID(const std::string& productId) {
    Engine::Debug::Log("BuyProductID");
    // A purchase asked for before the store is ready is dropped without calling either result
    // callback.
    if (!IsInitialized()) return;
    Engine::Debug::Log("BuyProductID 2");
    try {
        Product* product = _storeController->products().WithID(productId);
        if (product && product->availableToPurchase()) _storeController->InitiatePurchase(product);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("BuyProductID Exception : ") + error.what());
    }
}

void InAppPurchaseService::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    _storeController = controller;
    _extensionProvider = extensions;
    Engine::Debug::Log("OnInitialized");
}

void InAppPurchaseService::OnInitializeFailed(InitializationFailureReason reason) {
    Engine::Debug::Log("OnInitializeFailed : " + std::string(ToString(reason)));
}

PurchaseProcessingResult InAppPurchaseService::ProcessPurchase(const PurchaseEventArgs& event) {
    // The try block also covers the callback, so an exception derived from std::exception is
    // logged here and does not reach the store.
    try {
        const Product* product = event.purchasedProduct();
        if (!product) throw std::invalid_argument("the purchase names no product");
        Engine::Debug::Log("ProcessPurchase: PASS. Product: '" + product->definition().id + "'");
        const std::string& receipt = product->receipt();
        Engine::Debug::Log("ProcessPurchase receipt : " + receipt);
        std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(receipt);
        if (!parsed || !parsed->IsObject()) throw std::invalid_argument("the receipt is not a JSON object");
        const Engine::JsonValue* payload = parsed->Find("Payload");
        // A receipt of {"Payload":"abc"} passes abc on, {"Payload":5} is logged as an error, and
        // {} ends without a callback.
        if (payload) {
            if (!payload->IsString()) throw std::invalid_argument("the receipt's Payload is not a text");
            if (onPurchaseResultSuccess) onPurchaseResultSuccess(payload->AsString());
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("ProcessPurchase Exception : ") + error.what());
    }
    // Exceptions caught above also lead here, so an unreadable receipt is answered with Complete
    // as well.
    return PurchaseProcessingResult::Complete;
}

void InAppPurchaseService::OnPurchaseFailed(Product* product, PurchaseFailureReason reason) {
    if (onPurchaseResultFailed) onPurchaseResultFailed();
    // The product may be null, in which case the log shows an empty id.
    const std::string id = product ? product->definition().storeSpecificId : std::string();
    Engine::Debug::Log("OnPurchaseFailed: FAIL. Product: '" + id +
                       "', PurchaseFailureReason: " + std::string(ToString(reason)));
}

void InAppPurchaseService::OnDestroy() {
    // The store must not report to a service that is gone; its purchases wait for the next one.
    if (s_store && s_store->listener() == this) s_store->SetListener(nullptr);
}

void InAppPurchaseService::RegisterMembers(Engine::TypeInfo<InAppPurchaseService>&) {}

}  // namespace Pawmark::Purchase

ENGINE_REGISTER_COMPONENT(Pawmark::Purchase::InAppPurchaseService)
