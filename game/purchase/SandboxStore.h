#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "game/purchase/IExtensionProvider.h"
#include "game/purchase/IPurchasingStore.h"
#include "game/purchase/IStoreController.h"

namespace Pawmark::Purchase {

// The stand-in for the platform store: it sells every registered product and pays for a purchase with
// a receipt signed by the sandbox store key, which a local server can be told to trust.
//
// The receipt is the JSON text {"Store", "TransactionID", "Payload"}; the payload is the compact JSON
// text of {"product_id", "transaction_id", "purchase_time", "signature"}, the signature being the
// store key's signature over the compact JSON of the first three members. Transaction ids are random,
// so two purchases never share one.
//
// Everything the store reports reaches its listener through the main-thread dispatcher, during the next
// frame, as a real store answers later. A purchase waits for the player's decision (Approve or Decline,
// from a purchase dialog) unless AutoApprove is set (the default, for headless clients and bots). A
// purchase that ends while no listener is set, or that the listener keeps pending, stays with the store
// and is delivered again when a listener is set.
class SandboxStore : public IPurchasingStore,
                     public IStoreController,
                     public IExtensionProvider,
                     public std::enable_shared_from_this<SandboxStore> {
public:
    // The key is read from SandboxStoreSettings whenever a receipt is signed. Make the store with
    // std::make_shared: it reports through the dispatcher only while a shared owner holds it.
    SandboxStore() = default;
    // A store with its own key (tools, tests).
    explicit SandboxStore(std::string storePrivateKey) : _storePrivateKey(std::move(storePrivateKey)) {}

    // IPurchasingStore
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) override;
    void SetListener(IStoreListener* listener) override;
    IStoreListener* listener() const override { return _listener; }

    // IStoreController
    ProductCollection& products() override { return _products; }
    void InitiatePurchase(Product* product) override;

    bool AutoApprove() const { return _autoApprove; }
    void SetAutoApprove(bool autoApprove) { _autoApprove = autoApprove; }
    // The product of the purchase waiting for the player's decision, or null.
    Product* AwaitingApproval() const { return _awaitingApproval; }
    // The player's decision on the waiting purchase; false when none is waiting.
    bool Approve();
    bool Decline();
    // Ends the store's handling of a purchase its listener kept pending.
    void ConfirmPendingPurchase(Product* product);
    // Purchases paid but not yet handled by a listener (waiting or kept pending).
    size_t UndeliveredCount() const { return _undelivered.size() + _kept.size(); }

    // The payload of a purchase of productId (exposed for tools and tests); nothing when the key is
    // missing or the signing library cannot be used.
    std::optional<std::string> MakePayload(const std::string& productId, const std::string& transactionId,
                                           const std::string& purchaseTime) const;
    // The text the store signs: the compact JSON of the first three payload members.
    static std::string SignedText(const Engine::JsonValue& payload);

private:
    struct Paid {
        Product* product;
        std::string receipt;
    };

    const std::string& SigningKey() const;
    void Finish(Product* product, bool approved);
    void ScheduleDelivery();
    void RequeueKept();
    void DeliverUndelivered();
    static std::string NewTransactionId();

    ProductCollection _products;
    IStoreListener* _listener = nullptr;
    std::optional<std::string> _storePrivateKey;
    bool _initialized = false;
    bool _autoApprove = true;
    Product* _awaitingApproval = nullptr;
    std::deque<Paid> _undelivered;  // paid, waiting for a listener
    std::deque<Paid> _kept;         // delivered, kept pending by the listener
    bool _deliveryPosted = false;
};

}  // namespace Pawmark::Purchase
