#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/DateTime.h"
#include "game/helper/EnumHelper.h"
#include "game/network/NetworkGenerator.h"

namespace {

using Engine::JsonValue;
using Pawmark::Common::NetworkConstants;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::Network::NetworkGenerator;
using ::testing::ElementsAre;

// Keeps the order of the members, which lets ElementsAre check the sequence as well as the names.
std::vector<std::string> MemberNames(const JsonValue& value) {
    std::vector<std::string> names;
    for (const auto& member : value.Members()) names.push_back(member.first);
    return names;
}

// A signer that records what it was asked to sign and answers with a recognisable text.
struct RecordingSigner {
    // Key and data of each call, in call order.
    std::vector<std::pair<std::string, std::string>> calls;
    NetworkGenerator::Signer Get() {
        // The returned function captures this, so the RecordingSigner has to outlive every use of
        // it. Because the answer contains the data, a signature in a body shows which text it was
        // made from.
        return [this](const std::string& key, const std::string& data) {
            calls.emplace_back(key, data);
            return "sig(" + data + ")";
        };
    }
};

TEST(NetworkGeneratorTest, DataBuildersCarryTheInnerTextOnly) {
    // Each pair holds the built value and the inner text expected in its "data" member.
    const std::pair<JsonValue, const char*> cases[] = {
        {NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN),
         "{\"default_check_data\":\"/login\"}"},
        {NetworkGenerator::MakeCreateAccoundData("neko01"), "{\"user_id\":\"neko01\"}"},
        {NetworkGenerator::MakeSendCatBoxData("friend"), "{\"target_user_id\":\"friend\"}"},
        {NetworkGenerator::MakePetShopAddAuctionData(7, 1500, 3),
         "{\"cat_serial_index\":7,\"price\":1500,\"reg_day\":3}"},
        {NetworkGenerator::MakeCatActionData(7), "{\"cat_serial_index\":7}"},
        {NetworkGenerator::MakeCatBreedingData(7, -2),
         "{\"cat_serial_index\":7,\"target_cat_serial_index\":-2}"},
        {NetworkGenerator::MakeMessageData(12), "{\"message_index\":12}"},
        {NetworkGenerator::MakeBuySnack(5), "{\"count\":5}"},
        {NetworkGenerator::MakeCheckingBlockHashResult("h1", "h2"),
         "{\"hash\":\"h1\",\"result_hash\":\"h2\"}"},
        // Quotes in a user's text are escaped inside the inner text, and again in the outer request.
        {NetworkGenerator::MakeSendCatBoxData("a\"b"), "{\"target_user_id\":\"a\\\"b\"}"},
    };
    for (const auto& [data, inner] : cases) {
        SCOPED_TRACE(inner);
        EXPECT_THAT(MemberNames(data), ElementsAre("data"));
        // The data must be a string and not a nested object, so that the characters signed are the
        // same ones that are sent.
        ASSERT_TRUE(data["data"].IsString());
        EXPECT_EQ(data["data"].AsString(), inner);
        EXPECT_EQ(NetworkGenerator::GetSignedData(data), inner);
        // The inner text is valid JSON again.
        EXPECT_TRUE(JsonValue::Parse(data["data"].AsString()).has_value());
    }
    // In the full request the inner text is escaped once more, so each of its quotes gains a
    // backslash.
    EXPECT_EQ(NetworkGenerator::MakeCatActionData(7).ToJson(), "{\"data\":\"{\\\"cat_serial_index\\\":7}\"}");
}

TEST(NetworkGeneratorTest, LargestPriceIsWrittenInFull) {
    // The maximum, 18446744073709551615, does not fit a signed 64-bit integer, and a double would
    // round it to 18446744073709551616, so both the writing and the parsing need a true unsigned
    // path.
    const JsonValue data =
        NetworkGenerator::MakePetShopAddAuctionData(1, std::numeric_limits<uint64_t>::max(), 7);
    EXPECT_EQ(data["data"].AsString(),
              "{\"cat_serial_index\":1,\"price\":18446744073709551615,\"reg_day\":7}");
    const auto inner = JsonValue::Parse(data["data"].AsString());
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ((*inner)["price"].AsULong(), std::numeric_limits<uint64_t>::max());
}

TEST(NetworkGeneratorTest, SignedFeatureRequestHasFiveMembersInOrder) {
    RecordingSigner signer;
    const JsonValue data = NetworkGenerator::MakeCatActionData(7);
    const JsonValue body = NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType::CAT_FEED, data,
                                                                   "player1", "private-key", signer.Get());
    EXPECT_THAT(MemberNames(body), ElementsAre("user_id", "signature", "version_info", "data", "protocol"));
    EXPECT_EQ(body["user_id"].AsString(), "player1");
    EXPECT_EQ(body["version_info"].AsString(), NetworkConstants::VersionInfo());
    EXPECT_EQ(body["data"].AsString(), "{\"cat_serial_index\":7}");
    // The signature covers the inner text alone, not the user id, the version or the protocol
    // number.
    EXPECT_EQ(body["signature"].AsString(), "sig({\"cat_serial_index\":7})");
    // The protocol goes out as a number, 10 for CAT_FEED, and not as its path text.
    ASSERT_TRUE(body["protocol"].IsInt());
    EXPECT_EQ(body["protocol"].AsInt(), 10);
    // One request must ask for exactly one signature, with the private key first and the data
    // second.
    ASSERT_EQ(signer.calls.size(), 1u);
    EXPECT_EQ(signer.calls[0].first, "private-key");
    EXPECT_EQ(signer.calls[0].second, "{\"cat_serial_index\":7}");

    // The same body, step by step.
    const JsonValue manual = NetworkGenerator::MergeResponseData(
        NetworkGenerator::MakeGameRequest("player1", data, "sig({\"cat_serial_index\":7})"),
        NetworkProtocolType::CAT_FEED);
    // The one-call builder and the separate steps must stay equal, member order included;
    // MergeResponseData is the step that appends "protocol" at the end.
    EXPECT_EQ(manual, body);
}

TEST(NetworkGeneratorTest, LoginBodySignsTheCheckDataAndHasNoProtocol) {
    RecordingSigner signer;
    // LOGIN has no values of its own to sign, so the operation's path "/login" serves as the data.
    const JsonValue body = NetworkGenerator::MakeSignedGameRequest(
        NetworkProtocolType::LOGIN, NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN),
        "player1", "key", signer.Get());
    // Four members here against five for CAT_FEED: the same builder leaves "protocol" out for this
    // operation.
    EXPECT_THAT(MemberNames(body), ElementsAre("user_id", "signature", "version_info", "data"));
    EXPECT_EQ(body["data"].AsString(), "{\"default_check_data\":\"/login\"}");
    ASSERT_EQ(signer.calls.size(), 1u);
    EXPECT_EQ(signer.calls[0].second, body["data"].AsString());
    EXPECT_EQ(body["signature"].AsString(), "sig(" + body["data"].AsString() + ")");
}

TEST(NetworkGeneratorTest, CreateAccountHasPublicKeyInPlaceOfUserId) {
    const JsonValue data = NetworkGenerator::MakeCreateAccoundData("neko01");
    // Takes a finished signature and no signer, because the key pair and the signature of the
    // account data are produced together by a single crypto call, as the last test shows.
    const JsonValue body = NetworkGenerator::MakeCreateAccount("PUBLIC", data, "SIG");
    EXPECT_THAT(MemberNames(body), ElementsAre("publickey", "signature", "version_info", "data"));
    EXPECT_EQ(body["publickey"].AsString(), "PUBLIC");
    EXPECT_EQ(body["signature"].AsString(), "SIG");
    EXPECT_EQ(body["data"].AsString(), "{\"user_id\":\"neko01\"}");
}

TEST(NetworkGeneratorTest, PurchaseCarriesVersionOnceAndSignsThePayload) {
    RecordingSigner signer;
    // The receipt is passed through as opaque text, so its own members must come out unchanged.
    const std::string receipt = "{\"store\":\"sandbox\",\"receipt\":\"abc\"}";
    const JsonValue data = NetworkGenerator::MakePurchaseData(receipt);
    // Purchase data already brings its own "version_info", which the request builder adds as well;
    // the checks below make sure that the two merge into one.
    EXPECT_THAT(MemberNames(data), ElementsAre("data", "version_info"));

    const JsonValue body = NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType::CASH_VERIFY, data,
                                                                   "player1", "key", signer.Get());
    EXPECT_THAT(MemberNames(body), ElementsAre("user_id", "signature", "version_info", "data", "protocol"));
    EXPECT_EQ(body["data"].AsString(), receipt);
    EXPECT_EQ(body["protocol"].AsInt(), 18);
    ASSERT_EQ(signer.calls.size(), 1u);
    EXPECT_EQ(signer.calls[0].second, receipt);
    // Written once in the text as well.
    const std::string text = body.ToJson();
    // The first and the last occurrence are at the same position only if there is just one. The
    // member check above has already ruled out that there is none.
    EXPECT_EQ(text.find("version_info"), text.rfind("version_info"));
}

TEST(NetworkGeneratorTest, FreshSignedDataCarriesANewNonceAndTheServerTimeAfterItsMembers) {
    RecordingSigner signer;
    // A fixed server time makes the stamped text predictable, apart from the nonce.
    const auto now = *Pawmark::Helper::DateTime::Parse("2026-12-25 06:00:00");
    const JsonValue data = NetworkGenerator::MakeCatActionData(7);
    const JsonValue first = NetworkGenerator::MakeFreshSignedGameRequest(NetworkProtocolType::CAT_FEED, data,
                                                                         "player1", "key", now, signer.Get());
    // Same arguments as the first request, so a difference between the two can only come from the
    // nonce.
    const JsonValue second = NetworkGenerator::MakeFreshSignedGameRequest(
        NetworkProtocolType::CAT_FEED, data, "player1", "key", now, signer.Get());
    ASSERT_EQ(signer.calls.size(), 2u);
    const std::string text = first[NetworkConstants::JSON_KEY_DATA].AsString();
    const auto inner = JsonValue::Parse(text);
    ASSERT_TRUE(inner.has_value()) << text;
    // The two stamps come after the members that the data already had.
    EXPECT_THAT(MemberNames(*inner), ElementsAre("cat_serial_index", "nonce", "time"));
    EXPECT_EQ((*inner)["cat_serial_index"].AsInt(), 7);
    EXPECT_EQ((*inner)["time"].AsString(), "2026-12-25 06:00:00");
    const std::string nonce = (*inner)["nonce"].AsString();
    // 24 characters ending in "==" is the Base64 form of 16 bytes: 15 bytes give 20 characters,
    // and the last byte gives two more plus the padding.
    EXPECT_EQ(nonce.size(), 24u);
    EXPECT_EQ(nonce.substr(22), "==");
    EXPECT_NE(nonce,
              (*JsonValue::Parse(second[NetworkConstants::JSON_KEY_DATA].AsString()))["nonce"].AsString());
    // What is signed is the stamped text, the very one sent.
    EXPECT_EQ(signer.calls[0].second, text);
    EXPECT_EQ(first[NetworkConstants::JSON_KEY_SIGNATURE].AsString(), "sig(" + text + ")");
    EXPECT_EQ(first["protocol"].AsInt(), static_cast<int32_t>(NetworkProtocolType::CAT_FEED));

    // The members before keep their exact text, the largest price included; an empty object gets
    // the two alone; text that is no object, and the store's receipt, are left as they are.
    const JsonValue price =
        NetworkGenerator::MakePetShopAddAuctionData(1, std::numeric_limits<uint64_t>::max(), 3);
    const std::string priced =
        NetworkGenerator::GetSignedData(NetworkGenerator::AddFreshness(price, nonce, "t"));
    const std::string original = NetworkGenerator::GetSignedData(price);
    // The expected text is the original without its closing brace, followed by the two stamps and
    // a new brace. Even a change of spacing or number format in the earlier members would fail.
    EXPECT_EQ(priced,
              original.substr(0, original.size() - 1) + ",\"nonce\":\"" + nonce + "\",\"time\":\"t\"}");
    JsonValue empty = JsonValue::MakeObject();
    empty.Set(NetworkConstants::JSON_KEY_DATA, "{}");
    // With nothing before the stamps, no comma may be written in front of them.
    EXPECT_EQ(NetworkGenerator::GetSignedData(NetworkGenerator::AddFreshness(empty, "n", "t")),
              "{\"nonce\":\"n\",\"time\":\"t\"}");
    // "[1]" is valid JSON but has no members to add to.
    JsonValue notObject = JsonValue::MakeObject();
    notObject.Set(NetworkConstants::JSON_KEY_DATA, "[1]");
    EXPECT_EQ(NetworkGenerator::GetSignedData(NetworkGenerator::AddFreshness(notObject, "n", "t")), "[1]");
    const std::string receipt = R"({"product_id":"gem_small","transaction_id":"t1"})";
    const JsonValue purchase = NetworkGenerator::MakeFreshSignedGameRequest(
        NetworkProtocolType::CASH_VERIFY, NetworkGenerator::MakePurchaseData(receipt), "player1", "key", now,
        signer.Get());
    // Even the fresh builder leaves a receipt unstamped for CASH_VERIFY, so no nonce or time
    // appears in it.
    EXPECT_EQ(purchase[NetworkConstants::JSON_KEY_DATA].AsString(), receipt);
}

TEST(NetworkGeneratorTest, UnsignedBodies) {
    // For a DataOnly operation the data builder's result is already the complete body, with no
    // user, version or signature around it.
    const JsonValue nearRelation = NetworkGenerator::MakeCatActionData(31);
    EXPECT_THAT(MemberNames(nearRelation), ElementsAre("data"));
    const auto* operation = NetworkGenerator::FindOperation(NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->body, NetworkGenerator::BodyKind::DataOnly);
    EXPECT_FALSE(operation->isSigned);
    EXPECT_FALSE(operation->hasProtocol);

    // The heartbeat carries its hashes as plain members with no "data" text; the merge adds
    // protocol 26 at the end.
    const JsonValue heartBeat = NetworkGenerator::MergeResponseData(
        NetworkGenerator::MakeHeartBeat("hashA", "hashB"), NetworkProtocolType::HEART_BEAT);
    EXPECT_THAT(MemberNames(heartBeat),
                ElementsAre("last_block_hash", "last_checking_block_hash", "version_info", "protocol"));
    EXPECT_EQ(heartBeat["last_block_hash"].AsString(), "hashA");
    EXPECT_EQ(heartBeat["last_checking_block_hash"].AsString(), "hashB");
    EXPECT_EQ(heartBeat["protocol"].AsInt(), 26);

    // A plain list request identifies the player and the client version and carries nothing else.
    const JsonValue list = NetworkGenerator::MakeGetDataRequest("player1");
    EXPECT_THAT(MemberNames(list), ElementsAre("user_id", "version_info"));

    const JsonValue hashResult = NetworkGenerator::MakeCheckingHashResult(
        "player1", NetworkGenerator::MakeCheckingBlockHashResult("blockhash", "computed"));
    // This body does carry a "data" text, yet it has no signature.
    EXPECT_THAT(MemberNames(hashResult), ElementsAre("user_id", "version_info", "data"));
    EXPECT_EQ(hashResult["data"].AsString(), "{\"hash\":\"blockhash\",\"result_hash\":\"computed\"}");
}

TEST(NetworkGeneratorTest, MissingDataSignsTheEmptyTextAndNonObjectsAreDropped) {
    RecordingSigner signer;
    const JsonValue body = NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType::CAT_FEED, JsonValue(),
                                                                   "p", "k", signer.Get());
    ASSERT_EQ(signer.calls.size(), 1u);
    // The signer is still called when there is no data, and the body then has a signature but no
    // "data" member.
    EXPECT_EQ(signer.calls[0].second, "");
    EXPECT_THAT(MemberNames(body), ElementsAre("user_id", "signature", "version_info", "protocol"));

    JsonValue array = JsonValue::MakeArray();
    array.Add(int32_t{1});
    // The array's content is dropped, and the result is a new object holding the protocol number
    // alone.
    EXPECT_EQ(NetworkGenerator::MergeResponseData(array, NetworkProtocolType::HEART_BEAT).ToJson(),
              "{\"protocol\":26}");
}

TEST(NetworkGeneratorTest, VersionInfoFollowsTheSetting) {
    // The setting is read each time a body is built, so the change shows up in the very next
    // request.
    NetworkConstants::SetVersionInfo("2.3.4");
    EXPECT_EQ(NetworkGenerator::MakeGetDataRequest("p")["version_info"].AsString(), "2.3.4");
    EXPECT_EQ(NetworkGenerator::MakePurchaseData("r")["version_info"].AsString(), "2.3.4");
    // The checks above are EXPECT and not ASSERT, so this reset runs even when one of them fails
    // and "2.3.4" does not leak into later tests.
    NetworkConstants::ResetSettings();
    EXPECT_EQ(NetworkGenerator::MakeGetDataRequest("p")["version_info"].AsString(), "1.0.0");
}

TEST(NetworkGeneratorTest, OperationTableCoversEveryOperation) {
    const auto operations = NetworkGenerator::Operations();
    // Has to be raised together with the table when an operation is added.
    ASSERT_EQ(operations.size(), 27u);
    std::set<std::string_view> handlers;
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.path);
        // Comparing addresses shows that the lookup returns the table's own entry. It also rules
        // out a type listed twice, since a single lookup result cannot point at both entries.
        EXPECT_EQ(NetworkGenerator::FindOperation(operation.type), &operation);
        // The path is kept both in the table and with the enum value, and the two must agree.
        EXPECT_EQ(Pawmark::Helper::EnumHelper::GetEnumSringValue(operation.type),
                  std::string(operation.path));
        EXPECT_TRUE(operation.successHandler.starts_with("Success"));
        EXPECT_TRUE(operation.failHandler.starts_with("Fail"));
        // No two operations may share a success handler; insert returns false in second for a
        // repeated name.
        EXPECT_TRUE(handlers.insert(operation.successHandler).second);
        // Signed bodies are exactly the game requests and the account creation.
        const bool signedBody = operation.body == NetworkGenerator::BodyKind::GameRequest ||
                                operation.body == NetworkGenerator::BodyKind::CreateAccount;
        EXPECT_EQ(operation.isSigned, signedBody);
    }
    // 0 and 28 lie just outside the numbers in use. The lookup answers null for them, so a caller
    // with an unchecked number has to test the result.
    EXPECT_EQ(NetworkGenerator::FindOperation(static_cast<NetworkProtocolType>(0)), nullptr);
    EXPECT_EQ(NetworkGenerator::FindOperation(static_cast<NetworkProtocolType>(28)), nullptr);

    // Operations sent without "protocol" or without spinner.
    std::vector<int> withoutProtocol, withoutSpinner;
    for (const auto& operation : operations) {
        if (!operation.hasProtocol) withoutProtocol.push_back(static_cast<int>(operation.type));
        if (!operation.showsSpinner) withoutSpinner.push_back(static_cast<int>(operation.type));
    }
    // The numbers appear in table order, so reordering the table would fail here as well.
    EXPECT_THAT(withoutProtocol, ElementsAre(1, 2, 21, 22, 23, 25, 27));
    // The heartbeat, 26, runs without a spinner but does send its protocol number; 27 has neither.
    EXPECT_THAT(withoutSpinner, ElementsAre(26, 27));
    const auto* login = NetworkGenerator::FindOperation(NetworkProtocolType::LOGIN);
    // LOGIN has a second pair of handlers beside the usual one.
    EXPECT_EQ(login->alternateSuccessHandler, "SuccessAutoLogin");
    EXPECT_EQ(login->alternateFailHandler, "FailAutoLogin");
    // Handler names cannot be derived from the enum name: here AUCTION turns into Cat, so the
    // table has to be consulted.
    EXPECT_EQ(NetworkGenerator::FindOperation(NetworkProtocolType::PETSHOP_BUY_AUCTION)->successHandler,
              "SuccessPetShopBuyCat");
}

// With the real signing library: the signature sent verifies over exactly the "data" text.
TEST(NetworkGeneratorTest, RealSignatureVerifiesOverTheDataText) {
    std::string privateKey, publicKey, accountSignature;
    const JsonValue accountData = NetworkGenerator::MakeCreateAccoundData("neko01");
    // One call fills all three outputs: the key pair and a signature over the given text made with
    // the new private key.
    Pawmark::Utils::PawmarkCrypto::CryptoGenerateKey(NetworkGenerator::GetSignedData(accountData), privateKey,
                                                     publicKey, accountSignature);
    // Empty keys mean that the library did not load, and the rest of the test would have nothing
    // to work with.
    ASSERT_FALSE(privateKey.empty()) << "libtabbyvale could not be loaded";
    ASSERT_FALSE(publicKey.empty());

    std::string result;
    const JsonValue createAccount =
        NetworkGenerator::MakeCreateAccount(publicKey, accountData, accountSignature);
    // Verifies over the text taken from the finished body, so a change made to the data while the
    // body was built would show.
    EXPECT_TRUE(Pawmark::Utils::PawmarkCrypto::CryptoCheckVerify(
        publicKey, createAccount["data"].AsString(), createAccount["signature"].AsString(), result));

    // No signer is passed, so the builder falls back to its default, which signs with the real
    // library.
    const JsonValue body = NetworkGenerator::MakeSignedGameRequest(
        NetworkProtocolType::BUY_SNACK, NetworkGenerator::MakeBuySnack(3), "neko01", privateKey);
    EXPECT_TRUE(Pawmark::Utils::PawmarkCrypto::CryptoCheckVerify(publicKey, body["data"].AsString(),
                                                                 body["signature"].AsString(), result));
    // The signature was made over a count of 3; the same signature must be refused for a text that
    // says 4.
    EXPECT_FALSE(Pawmark::Utils::PawmarkCrypto::CryptoCheckVerify(publicKey, "{\"count\":4}",
                                                                  body["signature"].AsString(), result));
    // The private key never ends up in the body.
    EXPECT_EQ(body.ToJson().find(privateKey), std::string::npos);
}

}  // namespace
