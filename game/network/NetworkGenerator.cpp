#include "game/network/NetworkGenerator.h"

#include <array>

#include "engine/base/JsonWriter.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/JsonHelper.h"

namespace Pawmark::Network {

namespace {

using Common::NetworkConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Engine::JsonWriter;
using Helper::JsonHelper;
using BodyKind = NetworkGenerator::BodyKind;
using DataKind = NetworkGenerator::DataKind;
using Operation = NetworkGenerator::Operation;

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

void WriteMembers(JsonWriter&) {}

template <typename Value, typename... Rest>
void WriteMembers(JsonWriter& writer, std::string_view name, const Value& value, const Rest&... rest) {
    writer.WritePropertyName(name);
    writer.Write(value);
    WriteMembers(writer, rest...);
}

// The inner object of the given name/value pairs, in this order, written by the streaming writer, and
// its compact text wrapped as the only member "data".
template <typename... Members>
JsonValue MakeData(const Members&... members) {
    JsonWriter writer;
    writer.WriteObjectStart();
    WriteMembers(writer, members...);
    writer.WriteObjectEnd();
    JsonValue result = JsonValue::MakeObject();
    result.Set(NetworkConstants::JSON_KEY_DATA, std::string(Trim(writer.ToString())));
    return result;
}

// The envelope's members, then data's; a data value without members adds nothing.
JsonValue Join(const JsonValue& envelope, const JsonValue& data) {
    return JsonHelper::MergeData(&envelope, &data).value_or(envelope);
}

std::string Version() { return NetworkConstants::VersionInfo(); }

// The signer's identity under idKey, "signature" and "version_info", then the members of data.
JsonValue SignedEnvelope(std::string_view idKey, const std::string& id, const JsonValue& data,
                         const std::string& signature) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(idKey, id);
    envelope.Set(NetworkConstants::JSON_KEY_SIGNATURE, signature);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return Join(envelope, data);
}

constexpr std::string_view kNone;

// The URL path of an operation is the text its enumeration member carries.
constexpr std::string_view PathOf(NetworkProtocolType type) {
    for (const auto& entry : Common::EnumTraits<NetworkProtocolType>::entries) {
        if (entry.value == type) return entry.stringValue;
    }
    return kNone;
}

constexpr Operation Op(NetworkProtocolType type, BodyKind body, DataKind data, bool isSigned,
                       bool hasProtocol, bool showsSpinner, std::string_view requester,
                       std::string_view success, std::string_view fail,
                       std::string_view alternateRequester = kNone, std::string_view alternateSuccess = kNone,
                       std::string_view alternateFail = kNone, bool alternateShowsSpinner = false) {
    return Operation{type,
                     PathOf(type),
                     body,
                     data,
                     isSigned,
                     hasProtocol,
                     showsSpinner,
                     requester,
                     success,
                     fail,
                     alternateRequester,
                     alternateSuccess,
                     alternateFail,
                     alternateShowsSpinner};
}

using P = NetworkProtocolType;
using B = BodyKind;
using D = DataKind;

constexpr std::array<Operation, 27> kOperations = {
    Op(P::CREATE_ACCOUNT, B::CreateAccount, D::CreateAccount, true, false, true,
       "LoginProcessor.RequestAuthCreate", "SuccessAuthCreate", "FailAuthCreate"),
    Op(P::LOGIN, B::GameRequest, D::DefaultCheck, true, false, true, "LoginProcessor.RequestLogin",
       "SuccessLogin", "FailLogin", "LoginProcessor.RequestAutoLogin", "SuccessAutoLogin", "FailAutoLogin",
       true),
    Op(P::PETSHOP_ADD_AUCTION, B::GameRequest, D::AddAuction, true, true, true,
       "PetShopProcessor.RequestPetShopAddAuction", "SuccessPetShopAddAuction", "FailPetShopAddAuction"),
    Op(P::PETSHOP_CANCEL_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopCancelAuction", "SuccessPetShopCancelAuction",
       "FailPetShopCancelAuction"),
    Op(P::PETSHOP_BUY_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopBuyAuction", "SuccessPetShopBuyCat", "FailPetShopBuyCat"),
    Op(P::CROSS_BREED_ADD_AUCTION, B::GameRequest, D::AddAuction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedAddAuction", "SuccessCrossBreedAddAuction",
       "FailCrossBreedAddAuction"),
    Op(P::CROSS_BREED_CANCEL_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedCancelAuction", "SuccessCrossBreedCancelAuction",
       "FailCrossBreedCancelAuction"),
    Op(P::CROSS_BREED_BREEDING, B::GameRequest, D::CatBreeding, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedBreeding", "SuccessCrossBreedBreeding",
       "FailCrossBreedBreeding"),
    Op(P::BUY_SNACK, B::GameRequest, D::BuySnack, true, true, true, "CareCatProcessor.RequestCatFoodBuy",
       "SuccessCatFoodBuy", "FailCatFoodBuy"),
    Op(P::CAT_FEED, B::GameRequest, D::CatAction, true, true, true, "CareCatProcessor.RequestCatFeed",
       "SuccessCatFeed", "FailCatFeed"),
    Op(P::PETSHOP_BUY_BOX, B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestCatBoxOpen", "SuccessPetShopCatBoxOpen", "FailPetShopCatBoxOpen"),
    Op(P::PETSHOP_SEND_BOX, B::GameRequest, D::SendCatBox, true, true, true,
       "PetShopProcessor.RequestCatBoxSend", "SuccessPetShopCatBoxSend", "FailPetShopCatBoxSend"),
    Op(P::MAIL_RECEIVE_MESSAGE, B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestReceiveMessage", "SuccessReceiveMessage", "FailReceiveMessage"),
    Op(P::MAIL_SEND_MESSAGE_DELETE, B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestDeleteSendMessage", "SuccessDeleteSendMessage", "FailDeleteSendMessage"),
    Op(P::DECREASE_CAT_BREED_COOLTIME, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestBreedWaitingTimeReduce", "SuccessBreedWaitingReduceTime",
       "FailBreedWaitingReduceTime"),
    Op(P::DECREASE_CAT_GROWTH_COOLTIME, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthTimeReduce", "SuccessGrowthReduceTime", "FailGrowthReduceTime"),
    Op(P::CAT_GROWTH_DONE, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthDone", "SuccessGrowthDone", "FailGrowthDone"),
    Op(P::CASH_VERIFY, B::GameRequest, D::Purchase, true, true, true, "PurchaseProcessor.RequestBuyGem",
       "SuccessBuyGem", "FailBuyGem"),
    Op(P::UNREGISTRATION, B::GameRequest, D::DefaultCheck, true, true, true,
       "UserProcessor.RequestUnregistration", "SuccessUnregistration", "FailUnregistration"),
    Op(P::CAT_TIMER_BOX_OPEN, B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestFreeCatBoxOpen", "SuccessPetShopFreeCatBoxOpen", "FailPetShopFreeCatBoxOpen"),
    Op(P::GET_AUCTION_CAT_LIST, B::GetDataRequest, D::None, false, false, true,
       "PetShopProcessor.RequestGetPetShopCatList", "SuccessGetAuctionCatList", "FailGetAuctionCatList",
       "LoginProcessor.RequestGetPetShopCatList", kNone, kNone, false),
    Op(P::GET_BREED_AUCTION_CAT_LIST, B::GetDataRequest, D::None, false, false, true,
       "CrossBreedProcessor.RequestGetCrossBreedCatList", "SuccessGetBreedAuctionCatList",
       "FailGetBreedAuctionCatList", "LoginProcessor.RequestGetCrossBreedCatList", kNone, kNone, false),
    Op(P::GET_MAIL_LIST, B::GetDataRequest, D::None, false, false, true, "MailProcessor.RequestGetMailList",
       "SuccessGetMailList", "FailGetMailList"),
    Op(P::GET_PEDIGREE_CAT_INFO, B::GameRequest, D::CatAction, true, true, true,
       "PedigreeProcessor.RequestGetPedigreeCatInfo", "SuccessGetPedigreeCatInfo", "FailGetPedigreeCatInfo"),
    Op(P::GET_NEAR_RELATION_CAT_INFO, B::DataOnly, D::CatAction, false, false, true,
       "CrossBreedProcessor.RequestGetNearRelationCatList", "SuccessGetNearRelationCatList",
       "FailGetNearRelationCatList"),
    Op(P::HEART_BEAT, B::HeartBeat, D::None, false, true, false, "HeartBeatProcessor.RequestHeartBeat",
       "SuccessHeartBeat", "FailHeartBeat"),
    Op(P::CHECK_BLOCK_HASH_RESULT, B::CheckingHashResult, D::CheckingBlockHashResult, false, false, false,
       "HeartBeatProcessor.RequestCheckingBlockHashResult", "SuccessCheckingBlockHashResult",
       "FailCheckingBlockHashResult"),
};

// The table is in number order, holds every operation of the enumeration, and each has a path.
constexpr bool TableMatchesEnumeration() {
    for (size_t i = 0; i < kOperations.size(); ++i) {
        if (static_cast<size_t>(kOperations[i].type) != i + 1 || kOperations[i].path.empty()) return false;
    }
    return Common::EnumTraits<NetworkProtocolType>::entries.size() == kOperations.size();
}
static_assert(TableMatchesEnumeration());

}  // namespace

JsonValue NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType networkProtocolType) {
    return MakeData(NetworkConstants::JSON_KEY_CHECK_DATA,
                    Helper::EnumHelper::GetEnumSringValue(networkProtocolType).value_or(std::string()));
}

JsonValue NetworkGenerator::MakeCreateAccoundData(const std::string& userId) {
    return MakeData(NetworkConstants::JSON_KEY_USERID, userId);
}

JsonValue NetworkGenerator::MakeSendCatBoxData(const std::string& targetUserId) {
    return MakeData(NetworkConstants::JSON_KEY_TARGET_USER_ID, targetUserId);
}

JsonValue NetworkGenerator::MakePetShopAddAuctionData(int32_t catSerialIndex, uint64_t price, int32_t day) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex, NetworkConstants::JSON_KEY_PRICE,
                    price, NetworkConstants::JSON_KEY_DAY, day);
}

JsonValue NetworkGenerator::MakeCatActionData(int32_t catSerialIndex) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex);
}

JsonValue NetworkGenerator::MakeCatBreedingData(int32_t catSerialIndex, int32_t targetCatSerialIndex) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex,
                    NetworkConstants::JSON_KEY_TARGET_CAT_INDEX, targetCatSerialIndex);
}

JsonValue NetworkGenerator::MakeMessageData(int32_t messageIndex) {
    return MakeData(NetworkConstants::JSON_KEY_MESSAGE_INDEX, messageIndex);
}

JsonValue NetworkGenerator::MakeBuySnack(int32_t count) {
    return MakeData(NetworkConstants::JSON_KEY_COUNT, count);
}

JsonValue NetworkGenerator::MakeCheckingBlockHashResult(const std::string& hash, const std::string& result) {
    return MakeData(NetworkConstants::JSON_KEY_HASH, hash, NetworkConstants::JSON_KEY_RESULT_HASH, result);
}

JsonValue NetworkGenerator::MakePurchaseData(const std::string& payload) {
    JsonValue result = JsonValue::MakeObject();
    result.Set(NetworkConstants::JSON_KEY_DATA, payload);
    result.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return result;
}

JsonValue NetworkGenerator::MakeGameRequest(const std::string& userId, const JsonValue& data,
                                            const std::string& signature) {
    return SignedEnvelope(NetworkConstants::JSON_KEY_USERID, userId, data, signature);
}

JsonValue NetworkGenerator::MakeCreateAccount(const std::string& publicKey, const JsonValue& data,
                                              const std::string& signature) {
    return SignedEnvelope(NetworkConstants::JSON_KEY_PUBLICKEY, publicKey, data, signature);
}

JsonValue NetworkGenerator::MakeHeartBeat(const std::string& lastBlockHash, const std::string& lastCheckingBlockHash) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_LAST_BLOCK_HASH, lastBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_LAST_CHECKING_BLOCK_HASH, lastCheckingBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeGetDataRequest(const std::string& userId) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_USERID, userId);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeCheckingHashResult(const std::string& userId, const JsonValue& data) {
    return Join(MakeGetDataRequest(userId), data);
}

JsonValue NetworkGenerator::MergeResponseData(const JsonValue& data, NetworkProtocolType protocol) {
    JsonValue protocolMember = JsonValue::MakeObject();
    protocolMember.Set("protocol", static_cast<int32_t>(protocol));
    return JsonHelper::MergeData(&data, &protocolMember).value_or(protocolMember);
}

std::string NetworkGenerator::GetSignedData(const JsonValue& data) {
    return JsonHelper::GetString(&data, NetworkConstants::JSON_KEY_DATA, std::string());
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey) {
    return MakeSignedGameRequest(protocol, data, userId, privateKey, &Utils::PawmarkCrypto::CryptoGetSignature);
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey,
                                                  const Signer& signer) {
    const std::string signature = signer ? signer(privateKey, GetSignedData(data)) : std::string();
    JsonValue body = MakeGameRequest(userId, data, signature);
    const Operation* operation = FindOperation(protocol);
    if (operation != nullptr && !operation->hasProtocol) return body;
    return MergeResponseData(body, protocol);
}

std::span<const Operation> NetworkGenerator::Operations() { return kOperations; }

const Operation* NetworkGenerator::FindOperation(NetworkProtocolType type) {
    const auto number = static_cast<int32_t>(type);
    if (number < 1 || number > static_cast<int32_t>(kOperations.size())) return nullptr;
    return &kOperations[static_cast<size_t>(number - 1)];
}

}  // namespace Pawmark::Network
