/*
 * Pins down how the sandbox store starts, sells and signs, and how its settings read a key file.
 * The store tests generate a key pair, hand the private half to the shared settings, initialise
 * the store with a recording listener and step frames by hand, because results reach the listener
 * in a later frame. Receipts are then unpacked and their payload verified with the public half.
 * The settings tests work on a temporary file instead. Two tests compile only where the build
 * defines the server's receipt check or the key tool.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/DateTime.h"
#include "game/purchase/SandboxStore.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "tests/game/purchase/PurchaseStoreWorld.h"
#if defined(PAWMARK_HAVE_SERVER_RECEIPT_CHECK)
#include "server/rules/StoreReceipt.h"
#include "tests/support/TestPaths.h"
#endif

namespace Pawmark::Purchase {
namespace {

using Engine::JsonValue;

// Records what the store reports.
class RecordingListener : public IStoreListener {
public:
    void OnInitialized(IStoreController* c, IExtensionProvider* e) override {
        controller = c;
        extensions = e;
    }
    void OnInitializeFailed(InitializationFailureReason reason) override { initializeFailure = reason; }
    // The answer decides what becomes of the purchase: Complete settles it, while Pending leaves
    // it with the store, which offers it again to the next listener.
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& event) override {
        // The text is copied, so a recorded receipt can still be compared after the store has
        // moved on.
        receipts.push_back(event.purchasedProduct()->receipt());
        return answer;
    }
    void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) override {
        failures.push_back({product, reason});
    }

    IStoreController* controller = nullptr;
    IExtensionProvider* extensions = nullptr;
    std::optional<InitializationFailureReason> initializeFailure;
    std::vector<std::string> receipts;
    // The products are borrowed pointers, good for identity checks while their owner lives.
    std::vector<std::pair<Product*, PurchaseFailureReason>> failures;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class SandboxStoreTest : public Testing::PurchaseStoreWorld {
protected:
    void SetUp() override {
        PurchaseStoreWorld::SetUp();
        std::string signature;
        Utils::PawmarkCrypto::CryptoGenerateKey("", _storePrivateKey, _storePublicKey, signature);
        // Without a key the later tests would fail for misleading reasons, so setup stops here.
        ASSERT_FALSE(_storePrivateKey.empty()) << "the signing library could not be loaded";
        _store = std::make_shared<SandboxStore>();
    }

    void StartStore(bool withKey = true) {
        // The key goes in before Initialize, which is where a missing one turns into a failure
        // report.
        if (withKey) SandboxStoreSettings::SetStorePrivateKey(_storePrivateKey);
        ConfigurationBuilder builder;
        builder.AddProduct("gem.100", ProductType::Consumable).AddProduct("gem.550", ProductType::Consumable);
        _store->Initialize(&_listener, builder);
        // One frame is enough for the outcome of Initialize to reach the listener.
        Step();
    }

    static JsonValue PayloadOf(const std::string& receipt) {
        // Two parses are needed: the receipt is JSON, and its Payload member is a string holding
        // another JSON document.
        return ParseJson(ParseJson(receipt)["Payload"].AsString());
    }

    bool VerifiesWithStoreKey(const JsonValue& payload) const {
        std::string result;
        // The signed text is rebuilt from the payload's own members, so changing a signed member
        // breaks the match with the signature it still carries.
        return Utils::PawmarkCrypto::CryptoCheckVerify(_storePublicKey, SandboxStore::SignedText(payload),
                                                       payload["signature"].AsString(), result);
    }

    std::string _storePrivateKey;
    std::string _storePublicKey;
    std::shared_ptr<SandboxStore> _store;
    RecordingListener _listener;
};

TEST_F(SandboxStoreTest, WithoutAStoreKeyTheStoreDoesNotStart) {
    StartStore(false);
    // An optional that was never set compares unequal to any reason, so this also fails when
    // nothing was reported.
    EXPECT_EQ(_listener.initializeFailure, InitializationFailureReason::PurchasingUnavailable);
    EXPECT_EQ(_listener.controller, nullptr);
    EXPECT_TRUE(LoggedError("no store key is set"));
}

TEST_F(SandboxStoreTest, ReportsReadinessInALaterFrame) {
    SandboxStoreSettings::SetStorePrivateKey(_storePrivateKey);
    ConfigurationBuilder builder;
    builder.AddProduct("gem.100", ProductType::Consumable);
    _store->Initialize(&_listener, builder);
    // Checked before any frame has run: a caller may still be in the middle of its own setup when
    // Initialize returns.
    EXPECT_EQ(_listener.controller, nullptr) << "never from inside the call";
    Step();
    EXPECT_EQ(_listener.controller, _store.get());
    EXPECT_EQ(_listener.extensions, _store.get());
    ASSERT_NE(_store->products().WithID("gem.100"), nullptr);
    EXPECT_EQ(_store->products().WithID("gem.999"), nullptr);
}

TEST_F(SandboxStoreTest, PurchasePaysWithAReceiptWhosePayloadIsSignedByTheStoreKey) {
    StartStore();
    _store->InitiatePurchase(_store->products().WithID("gem.550"));
    Step(2);
    // An assertion rather than an expectation, because the lines below index the first receipt.
    ASSERT_EQ(_listener.receipts.size(), 1u);
    const JsonValue receipt = ParseJson(_listener.receipts[0]);
    EXPECT_EQ(receipt["Store"].AsString(), "SandboxStore");
    const JsonValue payload = PayloadOf(_listener.receipts[0]);
    std::vector<std::string> names;
    for (const auto& member : payload.Members()) names.push_back(member.first);
    // Comparing the whole list fixes the order as well as the names, so an added, dropped or moved
    // member fails here.
    EXPECT_EQ(names,
              (std::vector<std::string>{"product_id", "transaction_id", "purchase_time", "signature"}));
    EXPECT_EQ(payload["product_id"].AsString(), "gem.550");
    // The id is present both in the receipt and in the signed payload, and the two must agree.
    EXPECT_EQ(payload["transaction_id"].AsString(), receipt["TransactionID"].AsString());
    EXPECT_TRUE(Helper::DateTime::Parse(payload["purchase_time"].AsString()).has_value());
    // Parsing and writing the text again has to give the same string, which rules out extra
    // whitespace or reordered members.
    EXPECT_EQ(receipt["Payload"].AsString(), payload.ToJson()) << "the payload is compact JSON text";
    EXPECT_TRUE(VerifiesWithStoreKey(payload));

    JsonValue forged = payload;
    // Only the product changes while the old signature stays, as if a small purchase were passed
    // off as a larger one.
    forged.Set("product_id", "gem.4000");
    EXPECT_FALSE(VerifiesWithStoreKey(forged));
    EXPECT_FALSE(LoggedAnywhere(_storePrivateKey)) << "the store key is never logged";
}

TEST_F(SandboxStoreTest, EveryPurchaseHasItsOwnTransactionId) {
    StartStore();
    for (int i = 0; i < 3; ++i) {
        _store->InitiatePurchase(_store->products().WithID("gem.100"));
        Step(2);
    }
    ASSERT_EQ(_listener.receipts.size(), 3u);
    const std::string a = PayloadOf(_listener.receipts[0])["transaction_id"].AsString();
    const std::string b = PayloadOf(_listener.receipts[1])["transaction_id"].AsString();
    const std::string c = PayloadOf(_listener.receipts[2])["transaction_id"].AsString();
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // All three pairs are compared, because a differing from b and b from c would still allow a
    // and c to be equal.
    EXPECT_NE(a, c);
}

#if defined(PAWMARK_HAVE_SERVER_RECEIPT_CHECK)
TEST_F(SandboxStoreTest, TheServersReceiptCheckAcceptsThePayloadOnlyUnderTheTrustedKey) {
    StartStore();
    _store->InitiatePurchase(_store->products().WithID("gem.100"));
    Step(2);
    ASSERT_EQ(_listener.receipts.size(), 1u);
    const JsonValue payload = PayloadOf(_listener.receipts[0]);
    const auto accepted = PawmarkServer::StoreReceipt::Verify(payload, _storePublicKey);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->productId, "gem.100");
    EXPECT_EQ(accepted->transactionId, payload["transaction_id"].AsString());

    std::string otherPrivate, otherPublic, signature;
    Utils::PawmarkCrypto::CryptoGenerateKey("", otherPrivate, otherPublic, signature);
    // The first refusal keeps the payload and swaps the key; the second keeps the key and alters
    // the payload. Together they show that acceptance needs both to match.
    EXPECT_FALSE(PawmarkServer::StoreReceipt::Verify(payload, otherPublic).has_value());
    JsonValue forged = payload;
    forged.Set("product_id", "gem.4000");
    EXPECT_FALSE(PawmarkServer::StoreReceipt::Verify(forged, _storePublicKey).has_value());
}
#endif

TEST_F(SandboxStoreTest, PurchasesThatCannotStartFailWithTheirReason) {
    // Has the same id as a product of the store but is a separate object. It is expected to be
    // refused, so a matching id alone is not enough.
    Product stranger(ProductDefinition{"gem.100", "gem.100", ProductType::Consumable});
    // This failure arises before the store has been given a listener, yet it must arrive first
    // once there is one, so early failures are held rather than dropped.
    _store->InitiatePurchase(_store->products().WithID("gem.100"));  // not initialised: no product yet
    StartStore();
    _store->InitiatePurchase(&stranger);
    _store->products().WithID("gem.550")->SetAvailableToPurchase(false);
    _store->InitiatePurchase(_store->products().WithID("gem.550"));
    Step();
    // Failures arrive in the order of the calls, which is what lets the indexes below stand for
    // the three cases.
    ASSERT_EQ(_listener.failures.size(), 3u);
    EXPECT_EQ(_listener.failures[0].second, PurchaseFailureReason::PurchasingUnavailable);
    EXPECT_EQ(_listener.failures[1].second, PurchaseFailureReason::ProductUnavailable);
    EXPECT_EQ(_listener.failures[2].second, PurchaseFailureReason::ProductUnavailable);
    EXPECT_TRUE(_listener.receipts.empty());
}

TEST_F(SandboxStoreTest, WithoutAutoApprovalThePlayerDecides) {
    StartStore();
    _store->SetAutoApprove(false);
    Product* gem = _store->products().WithID("gem.100");
    _store->InitiatePurchase(gem);
    // More frames than an approved purchase needs, so the empty receipt list shows that the store
    // really is waiting.
    Step(3);
    EXPECT_EQ(_store->AwaitingApproval(), gem);
    EXPECT_TRUE(_listener.receipts.empty());

    // A second purchase while one is waiting is refused with ExistingPurchasePending and leaves
    // the first in place: the Decline that follows still cancels gem.
    _store->InitiatePurchase(_store->products().WithID("gem.550"));
    EXPECT_TRUE(_store->Decline());
    EXPECT_FALSE(_store->Decline()) << "nothing is waiting any more";
    Step();
    ASSERT_EQ(_listener.failures.size(), 2u);
    EXPECT_EQ(_listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);
    EXPECT_EQ(_listener.failures[1].first, gem);
    EXPECT_EQ(_listener.failures[1].second, PurchaseFailureReason::UserCancelled);

    // A declined product can be bought again, and this time the approval leads to a receipt.
    _store->InitiatePurchase(gem);
    EXPECT_TRUE(_store->Approve());
    Step();
    EXPECT_EQ(_listener.receipts.size(), 1u);
}

TEST_F(SandboxStoreTest, APaidPurchaseWaitsForAListenerAndIsNeverLost) {
    StartStore();
    _store->InitiatePurchase(_store->products().WithID("gem.100"));
    // Detached before any frame has run, so the purchase is paid while nobody is there to receive
    // it.
    _store->SetListener(nullptr);
    Step(2);
    EXPECT_EQ(_store->UndeliveredCount(), 1u);
    EXPECT_TRUE(_listener.receipts.empty());

    RecordingListener next;
    // Pending means the listener has seen the purchase but not finished with it, so the store must
    // keep counting it as undelivered.
    next.answer = PurchaseProcessingResult::Pending;
    _store->SetListener(&next);
    Step();
    ASSERT_EQ(next.receipts.size(), 1u);
    EXPECT_EQ(_store->UndeliveredCount(), 1u) << "kept pending by the listener";

    // Replaces the local listener before it goes out of scope, then takes the same purchase with
    // the default answer, Complete, which brings the count from 1 to 0.
    _store->SetListener(&_listener);
    Step();
    ASSERT_EQ(_listener.receipts.size(), 1u);
    EXPECT_EQ(_listener.receipts[0], next.receipts[0]) << "the same purchase again";
    EXPECT_EQ(_store->UndeliveredCount(), 0u);
}

TEST_F(SandboxStoreTest, AStoreThatIsGoneReportsNothing) {
    StartStore();
    _store->InitiatePurchase(_store->products().WithID("gem.100"));
    // The fixture gives up its reference while the purchase is still under way. Work left over for
    // later frames must then end without reaching the listener.
    _store.reset();
    Step(3);
    EXPECT_TRUE(_listener.receipts.empty());
}

class SandboxStoreSettingsTest : public Testing::PurchaseStoreWorld {
protected:
    void SetUp() override {
        PurchaseStoreWorld::SetUp();
        // Process id and test name together keep the path unique, so test processes running side
        // by side do not overwrite each other's key file.
        _file = std::filesystem::temp_directory_path() /
                ("pawmark_storekey_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // Removing a file that was never written is not an error; the call just returns false.
        std::filesystem::remove(_file);
        PurchaseStoreWorld::TearDown();
    }
    // The stream is a temporary: it replaces the old content and is closed at the end of the
    // statement, so the loader reads the complete text.
    void Write(const std::string& text) { std::ofstream(_file) << text; }
    std::filesystem::path _file;
};

TEST_F(SandboxStoreSettingsTest, ReadsTheKeyFromTheKeyToolsOutputOrABareKeyFile) {
    // The label and the line end must be cut off, while the trailing "=" belongs to the key.
    Write("private_key: c2EmziO1B6A6GA5=\npublic_key: cHVibGljS2V5PT0=\n");
    EXPECT_TRUE(SandboxStoreSettings::LoadStorePrivateKeyFile(_file.string()));
    EXPECT_EQ(SandboxStoreSettings::StorePrivateKey(), "c2EmziO1B6A6GA5=");

    // A file without labels counts as a bare key, with the blanks around it trimmed.
    Write("  b3RoZXJLZXk=  \n");
    EXPECT_TRUE(SandboxStoreSettings::LoadStorePrivateKeyFile(_file.string()));
    EXPECT_EQ(SandboxStoreSettings::StorePrivateKey(), "b3RoZXJLZXk=");
}

TEST_F(SandboxStoreSettingsTest, AFileWithoutAKeyChangesNothingAndItsContentIsNotLogged) {
    // Set beforehand, so that a failed load which cleared or replaced the key would be noticed.
    SandboxStoreSettings::SetStorePrivateKey("a2VlcA==");
    for (const char* text :
         {"", "public_key: cHVibGljS2V5\n", "private_key:\n", "two words\nsecond line\n"}) {
        SCOPED_TRACE(text);
        Write(text);
        EXPECT_FALSE(SandboxStoreSettings::LoadStorePrivateKeyFile(_file.string()));
        EXPECT_EQ(SandboxStoreSettings::StorePrivateKey(), "a2VlcA==");
    }
    // A file that does not exist is reported by the return value as well, not by an exception.
    EXPECT_FALSE(SandboxStoreSettings::LoadStorePrivateKeyFile((_file.string() + ".missing")));
    EXPECT_FALSE(LoggedAnywhere("cHVibGljS2V5"));
    EXPECT_TRUE(LoggedError("holds no private key"));
}

#if defined(PAWMARK_HAVE_STOREKEY_TOOL)
TEST_F(SandboxStoreSettingsTest, AKeyPairFromTheKeyToolSignsReceiptsItsPublicHalfVerifies) {
    const std::string command = PawmarkTest::TestPaths::BinaryDir() + "/pawmark-storekey > " + _file.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(SandboxStoreSettings::LoadStorePrivateKeyFile(_file.string()));

    std::string publicKey;
    std::ifstream file(_file);
    for (std::string line; std::getline(file, line);) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The label with its colon and space is 12 characters long, and the key
        // follows.
        if (line.rfind("public_key: ", 0) == 0) publicKey = line.substr(12);
    }
    ASSERT_FALSE(publicKey.empty());
    // This store was never initialised: making a payload needs just the key loaded into the
    // settings and the three values given here.
    const auto payload = SandboxStore().MakePayload("pawmark.gem.100", "sandbox-1", "2026-12-23 04:00:00");
    ASSERT_TRUE(payload.has_value());
    const JsonValue parsed = ParseJson(*payload);
    std::string result;
    EXPECT_TRUE(Utils::PawmarkCrypto::CryptoCheckVerify(publicKey, SandboxStore::SignedText(parsed),
                                                        parsed["signature"].AsString(), result));
}
#endif

}  // namespace
}  // namespace Pawmark::Purchase
