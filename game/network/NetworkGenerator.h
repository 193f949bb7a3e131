#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/OperationTable.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Network {

// Builds the JSON body of every server request. All builders are static, take plain values, return a
// new value and never fail.
//
// A signed ("game") request is built in four steps:
//     data = MakeCatActionData(serial);                                  // {"data":
//     "{\"cat_serial_index\":7}"} signature = PawmarkCrypto::CryptoGetSignature(privateKey,
//     GetSignedData(data)); body = MergeResponseData(MakeGameRequest(userId, data, signature),
//     NetworkProtocolType::CAT_FEED);
// MakeSignedGameRequest does exactly that (leaving out "protocol" where the operation table says so).
// The user id and private key are the caller's: requesters take them from the player state.
class NetworkGenerator {
public:
    using JsonValue = Engine::JsonValue;
    using NetworkProtocolType = Common::NetworkProtocolType;
    // Signs a text with a private key; the default is PawmarkCrypto::CryptoGetSignature.
    using Signer = std::function<std::string(const std::string& privateKey, const std::string& data)>;

    // Data builders: an object whose only member "data" is the compact JSON text of the inner object.
    static JsonValue MakeDefaultCheckData(
        NetworkProtocolType networkProtocolType);                          // "default_check_data": path
    static JsonValue MakeCreateAccoundData(const std::string& userId);     // "user_id"
    static JsonValue MakeSendCatBoxData(const std::string& targetUserId);  // "target_user_id"
    // "cat_serial_index", "price" (written as the full unsigned number), "reg_day"
    static JsonValue MakePetShopAddAuctionData(int32_t catSerialIndex, uint64_t price, int32_t day);
    static JsonValue MakeCatActionData(int32_t catSerialIndex);  // "cat_serial_index"
    // "cat_serial_index", "target_cat_serial_index"
    static JsonValue MakeCatBreedingData(int32_t catSerialIndex, int32_t targetCatSerialIndex);
    static JsonValue MakeMessageData(int32_t messageIndex);  // "message_index"
    static JsonValue MakeBuySnack(int32_t count);            // "count"
    static JsonValue MakeCheckingBlockHashResult(const std::string& hash,
                                                 const std::string& result);  // "hash", "result_hash"
    // {"data": payload, "version_info": client version}; the store receipt text goes in unchanged.
    static JsonValue MakePurchaseData(const std::string& payload);

    // Envelopes; members in this order, then the members of data (a member data repeats, such as
    // MakePurchaseData's "version_info", is carried once, in the envelope's place, with data's value).
    static JsonValue MakeGameRequest(const std::string& userId, const JsonValue& data,
                                     const std::string& signature);
    static JsonValue MakeCreateAccount(const std::string& publicKey, const JsonValue& data,
                                       const std::string& signature);
    static JsonValue MakeHeartBeat(const std::string& lastBlockHash,
                                   const std::string& lastCheckingBlockHash);
    static JsonValue MakeGetDataRequest(const std::string& userId);
    static JsonValue MakeCheckingHashResult(const std::string& userId, const JsonValue& data);
    // The members of data, then "protocol": the operation number. A data value that is not an object
    // cannot carry members and is left out.
    static JsonValue MergeResponseData(const JsonValue& data, NetworkProtocolType protocol);

    // The text that is signed: data["data"] when it is a string, else the empty text.
    static std::string GetSignedData(const JsonValue& data);

    // The complete signed request of a game operation: the signature over GetSignedData(data), the
    // envelope with userId, and "protocol" unless the operation goes without it (LOGIN).
    static JsonValue MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                           const std::string& userId, const std::string& privateKey);
    static JsonValue MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                           const std::string& userId, const std::string& privateKey,
                                           const Signer& signer);

    // Signed data made single-use: the inner object of data gains "nonce" and "time" after its own
    // members, so the server can refuse a replayed or stale request. data without an object text is
    // returned as it is.
    static JsonValue AddFreshness(const JsonValue& data, const std::string& nonce, const std::string& time);
    // 128 random bits in standard base64 (24 characters).
    static std::string MakeNonce();
    // The signed operations whose data must be single-use: those that change the ledger, but for the
    // account creation (its key is new) and the purchase (the store's receipt is single-use by its
    // transaction id). The signed reads (login, pedigree) change nothing when repeated.
    static bool IsSingleUse(NetworkProtocolType protocol);
    // MakeSignedGameRequest over data with a new nonce and serverNow as its "time" (the device time
    // moved to server time by the offset the login gave) when the operation IsSingleUse; other data
    // is signed as it came.
    static JsonValue MakeFreshSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                const std::string& userId, const std::string& privateKey,
                                                const Helper::DateTime& serverNow);
    static JsonValue MakeFreshSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                const std::string& userId, const std::string& privateKey,
                                                const Helper::DateTime& serverNow, const Signer& signer);

    // The operation table, reachable under the builders' names as well: what each operation sends and
    // which handlers its reply goes to.
    using BodyKind = Common::OperationTable::BodyKind;
    using DataKind = Common::OperationTable::DataKind;
    using Operation = Common::OperationTable::Operation;
    static std::span<const Operation> Operations() { return Common::OperationTable::Operations(); }
    static const Operation* FindOperation(NetworkProtocolType type) {
        return Common::OperationTable::Find(type);
    }
};

}  // namespace Pawmark::Network
