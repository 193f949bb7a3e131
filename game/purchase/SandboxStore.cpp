/*
 * Acts out a store purchase from request to confirmation. InitiatePurchase fills the single
 * _awaitingApproval slot, Approve or Decline empties it into Finish, and Finish either queues a
 * signed receipt or reports a failure. DeliverUndelivered hands queued receipts to the listener,
 * and those answered with Pending move from _undelivered to _kept until they are confirmed or
 * requeued. Initialize has to succeed before a purchase is accepted.
 */
#include "game/purchase/SandboxStore.h"

#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/core/MainThreadDispatcher.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/DateTime.h"
#include "game/purchase/SandboxStoreSettings.h"

namespace Pawmark::Purchase {

namespace {

using Engine::JsonValue;

constexpr const char* kStoreName = "SandboxStore";

// Runs an action on the store during the next frame, unless the store is gone by then.
void Later(const std::shared_ptr<SandboxStore>& store, std::function<void(SandboxStore&)> action) {
    // Null when no shared_ptr owns the store; the action is then dropped silently.
    if (!store) return;
    std::weak_ptr<SandboxStore> weak = store;
    Engine::MainThreadDispatcher::Enqueue([weak, action = std::move(action)] {
        // The locked pointer keeps the store alive until the action returns, even if the listener
        // drops its last other owner.
        if (std::shared_ptr<SandboxStore> live = weak.lock()) action(*live);
    });
}

}  // namespace

// A key given to the constructor always wins, even an empty one; the settings are read only when
// none was given.
const std::string& SandboxStore::SigningKey() const {
    return _storePrivateKey ? *_storePrivateKey : SandboxStoreSettings::StorePrivateKey();
}

void SandboxStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) {
    _listener = listener;
    for (const ProductDefinition& definition : configuration.products()) _products.Add(definition);
    RequeueKept();
    Later(weak_from_this().lock(), [](SandboxStore& store) {
        // The listener is read when the action runs, so one replaced in the meantime gets the
        // answer. With none set, the store stays uninitialized.
        if (!store._listener) return;
        if (store.SigningKey().empty()) {
            // Without its key the store could not pay for a purchase with a receipt the server accepts.
            Engine::Debug::LogError("sandbox store: no store key is set, purchases are unavailable");
            store._listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        // Set before the callback, so the listener can start a purchase from inside OnInitialized.
        store._initialized = true;
        store._listener->OnInitialized(&store, &store);
        store.DeliverUndelivered();
    });
}

void SandboxStore::SetListener(IStoreListener* listener) {
    _listener = listener;
    if (!_listener) return;
    RequeueKept();
    // Before initialization nothing is posted, because the action from Initialize delivers the
    // queue itself.
    if (_initialized && !_undelivered.empty()) ScheduleDelivery();
}

// Purchases a listener kept pending are offered again, after those never delivered.
void SandboxStore::RequeueKept() {
    // With C undelivered and A, B kept, the queue becomes C, A, B.
    while (!_kept.empty()) {
        _undelivered.push_back(std::move(_kept.front()));
        _kept.pop_front();
    }
}

void SandboxStore::InitiatePurchase(Product* product) {
    std::shared_ptr<SandboxStore> self = weak_from_this().lock();
    auto fail = [&](PurchaseFailureReason reason) {
        Later(self, [product, reason](SandboxStore& store) {
            if (store._listener) store._listener->OnPurchaseFailed(product, reason);
        });
    };
    bool known = false;
    // Compares addresses, so the pointer must come from products(). A null or foreign pointer
    // stays unknown and is never dereferenced below.
    for (const Product& registered : _products.all()) known = known || &registered == product;
    if (!_initialized) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!known || !product->availableToPurchase()) return fail(PurchaseFailureReason::ProductUnavailable);
    if (_awaitingApproval) return fail(PurchaseFailureReason::ExistingPurchasePending);
    _awaitingApproval = product;
    // The flag is read only here: changing it later neither approves nor holds back a purchase
    // already started.
    if (_autoApprove) {
        Later(self, [product](SandboxStore& store) {
            // The player may have decided already and another product may be waiting, which this
            // action must not approve.
            if (store._awaitingApproval == product) store.Approve();
        });
    }
}

// True means that a decision was taken, not that the purchase was paid: a signing failure still
// arrives through OnPurchaseFailed.
bool SandboxStore::Approve() {
    if (!_awaitingApproval) return false;
    Product* product = std::exchange(_awaitingApproval, nullptr);
    Finish(product, true);
    return true;
}

bool SandboxStore::Decline() {
    if (!_awaitingApproval) return false;
    Product* product = std::exchange(_awaitingApproval, nullptr);
    Finish(product, false);
    return true;
}

void SandboxStore::Finish(Product* product, bool approved) {
    std::shared_ptr<SandboxStore> self = weak_from_this().lock();
    PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;
    if (approved) {
        const std::string transactionId = NewTransactionId();
        std::optional<std::string> payload = MakePayload(product->definition().storeSpecificId, transactionId,
                                                         Helper::DateTime::Now().ToString());
        if (payload) {
            JsonValue receipt = JsonValue::MakeObject();
            receipt.Set("Store", kStoreName);
            receipt.Set("TransactionID", transactionId);
            receipt.Set("Payload", std::move(*payload));
            _undelivered.push_back(Paid{product, receipt.ToJson()});
            ScheduleDelivery();
            return;
        }
        // Reached when the key is empty or signing gave no signature. The settings key can change
        // after Initialize, so this is checked for each purchase.
        Engine::Debug::LogError("sandbox store: the receipt could not be signed");
        reason = PurchaseFailureReason::SignatureInvalid;
    }
    // A failure is reported once and lost if no listener is set by then, whereas a paid purchase
    // stays queued.
    Later(self, [product, reason](SandboxStore& store) {
        if (store._listener) store._listener->OnPurchaseFailed(product, reason);
    });
}

void SandboxStore::ScheduleDelivery() {
    // Two purchases approved in one frame share one posted action, which empties the whole queue.
    if (_deliveryPosted) return;
    _deliveryPosted = true;
    Later(weak_from_this().lock(), [](SandboxStore& store) {
        // Cleared first, so a request made while the listener runs posts a new action.
        store._deliveryPosted = false;
        store.DeliverUndelivered();
    });
}

void SandboxStore::DeliverUndelivered() {
    // A purchase leaves the queue before its listener call, so the listener may start another one.
    while (_listener && !_undelivered.empty()) {
        Paid paid = std::move(_undelivered.front());
        _undelivered.pop_front();
        // A later purchase of the same product overwrites this receipt, so each queue entry
        // carries its own copy.
        paid.product->SetReceipt(paid.receipt);
        if (_listener->ProcessPurchase(PurchaseEventArgs(paid.product)) ==
            PurchaseProcessingResult::Pending) {
            // Goes to _kept because pushing it back to _undelivered would keep this loop running.
            // It is added after the listener returns, so a confirmation made inside
            // ProcessPurchase does not find it.
            _kept.push_back(std::move(paid));
        }
    }
}

// Removes only the oldest kept purchase of the product; two pending ones need two calls. A product
// with none is ignored.
void SandboxStore::ConfirmPendingPurchase(Product* product) {
    for (auto it = _kept.begin(); it != _kept.end(); ++it) {
        if (it->product == product) {
            _kept.erase(it);
            return;
        }
    }
}

std::optional<std::string> SandboxStore::MakePayload(const std::string& productId,
                                                     const std::string& transactionId,
                                                     const std::string& purchaseTime) const {
    const std::string& key = SigningKey();
    if (key.empty()) return std::nullopt;
    JsonValue payload = JsonValue::MakeObject();
    payload.Set("product_id", productId);
    payload.Set("transaction_id", transactionId);
    payload.Set("purchase_time", purchaseTime);
    std::string signature = Utils::PawmarkCrypto::CryptoGetSignature(key, SignedText(payload));
    if (signature.empty()) return std::nullopt;
    // Added after signing, since the signature cannot cover itself.
    payload.Set("signature", std::move(signature));
    return payload.ToJson();
}

// Copies just the signed members, so a payload gives the same text with or without its signature.
std::string SandboxStore::SignedText(const JsonValue& payload) {
    JsonValue signedPart = JsonValue::MakeObject();
    signedPart.Set("product_id", payload["product_id"]);
    signedPart.Set("transaction_id", payload["transaction_id"]);
    signedPart.Set("purchase_time", payload["purchase_time"]);
    return signedPart.ToJson();
}

std::string SandboxStore::NewTransactionId() {
    // 128 random bits: the server refuses a transaction id it has seen, so ids must never repeat.
    std::random_device device;
    std::string id = "sandbox-";
    // Eight hex digits and the terminating zero. Padding turns 0x2f into "0000002f", so an id
    // always has 8 + 32 = 40 characters.
    std::array<char, 9> part{};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(part.data(), part.size(), "%08x", static_cast<unsigned>(device()));
        id += part.data();
    }
    return id;
}

}  // namespace Pawmark::Purchase
